#include "analysis/obfuscated_addresses.h"

#include <array>

#include "analysis/email_extraction.h"
#include "base/byte_blocks.h"

namespace quarvel::analysis {
namespace {

struct TJoin {
  std::size_t Length = 0;  // 0: no marker here
  char Stands = 0;         // '@' or '.'
};

bool IsOpening(char c) { return c == '[' || c == '(' || c == '{'; }

char ClosingOf(char open) { return open == '[' ? ']' : open == '(' ? ')' : '}'; }

bool SameLetters(std::string_view text, std::size_t at, std::string_view lower) {
  if (at + lower.size() > text.size()) return false;
  for (std::size_t k = 0; k < lower.size(); ++k) {
    const char c = text[at + k];
    const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    if (folded != lower[k]) return false;
  }
  return true;
}

// "[at]", "(dot)", "{.}" and the like at text[at], in either case.
TJoin BracketedAt(std::string_view text, std::size_t at) {
  if (at >= text.size() || !IsOpening(text[at])) return {};
  const char close = ClosingOf(text[at]);
  for (const auto& [word, stands] : std::array<std::pair<std::string_view, char>, 3>{
           {{"at", '@'}, {"dot", '.'}, {".", '.'}}}) {
    const std::size_t end = at + 1 + word.size();
    if (end < text.size() && text[end] == close && SameLetters(text, at + 1, word)) {
      return {word.size() + 2, stands};
    }
  }
  return {};
}

// " at " or " AT " (and the same of "dot") at text[at], all of one case.
TJoin BareWordAt(std::string_view text, std::size_t at) {
  for (const auto& [word, stands] : std::array<std::pair<std::string_view, char>, 4>{
           {{" at ", '@'}, {" AT ", '@'}, {" dot ", '.'}, {" DOT ", '.'}}}) {
    if (text.compare(at, word.size(), word) == 0) return {word.size(), stands};
  }
  return {};
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

bool AddressCharAt(std::string_view text, std::size_t at) {
  return at < text.size() && IsAddressChar(text[at]);
}

// After a bare "at": a domain label and a written-out dot followed by more of the domain.
bool WrittenDotFollows(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && IsAddressChar(text[i]) && text[i] != '.') ++i;
  if (i == from) return false;
  const TJoin bare = BareWordAt(text, i);
  if (bare.Length > 0 && bare.Stands == '.') return AddressCharAt(text, i + bare.Length);
  const std::size_t open = SkipBlanks(text, i);
  const TJoin bracketed = BracketedAt(text, open);
  return bracketed.Stands == '.' && AddressCharAt(text, SkipBlanks(text, open + bracketed.Length));
}

// An address character, blanks allowed, before text[at].
bool AddressCharBefore(std::string_view text, std::size_t at) {
  while (at > 0 && text[at - 1] == ' ') --at;
  return at > 0 && IsAddressChar(text[at - 1]);
}

// The closing bracket at text[at] ends a bracketed marker ("[at]", "(dot)", "{.}"...) between
// address characters.
bool BracketedMarkerEndsAt(std::string_view text, std::size_t at) {
  for (const std::size_t length : {2, 3, 4}) {
    if (at >= length && BracketedAt(text, at - length).Length == length + 1 &&
        AddressCharBefore(text, at - length) && AddressCharAt(text, SkipBlanks(text, at + 1))) {
      return true;
    }
  }
  return false;
}

// A bare " at " or " AT " at text[at], between an address character and a domain that a
// written-out dot continues.
bool BareAtBeginsAt(std::string_view text, std::size_t at) {
  const TJoin bare = BareWordAt(text, at);
  return bare.Stands == '@' && at > 0 && IsAddressChar(text[at - 1]) &&
         WrittenDotFollows(text, at + bare.Length);
}

bool IsClosing(char c) { return c == ']' || c == ')' || c == '}'; }

// The next closing bracket, or blank that begins " at " in any case, at or after from: the
// places where a written-out address may show. npos when there is none.
std::size_t NextWrittenOutMark(std::string_view text, std::size_t from) {
  using base::Splat;
  using base::TBlock;
  return base::FindFirstWhere(
      text, from, 3,
      [](const char* at) {
        const TBlock c = base::LoadBlock(at);
        const TBlock a = base::LoadBlock(at + 1) | Splat(0x20);
        const TBlock t = base::LoadBlock(at + 2) | Splat(0x20);
        const TBlock blank = base::LoadBlock(at + 3);
        using base::Equals;
        const TBlock closing = Equals(c, ']') | Equals(c, ')') | Equals(c, '}');
        const TBlock bareAt = Equals(c, ' ') & Equals(a, 'a') & Equals(t, 't') & Equals(blank, ' ');
        return base::HitBits(closing | bareAt);
      },
      [&](std::size_t i) {
        return IsClosing(text[i]) || (text[i] == ' ' && SameLetters(text, i + 1, "at") &&
                                      i + 3 < text.size() && text[i + 3] == ' ');
      });
}

}  // namespace

// One pass over the text for every kind of marker.
bool HoldsWrittenOutAddress(std::string_view text) {
  for (std::size_t i = NextWrittenOutMark(text, 0); i != std::string_view::npos;
       i = NextWrittenOutMark(text, i + 1)) {
    if (text[i] == ' ' ? BareAtBeginsAt(text, i) : BracketedMarkerEndsAt(text, i)) return true;
  }
  return false;
}

std::string JoinWrittenOutAddresses(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The address being written holds its '@' already: a bare "dot" may join it.
  bool afterAt = false;
  const auto join = [&](std::size_t markerTo, char stands) {
    std::size_t keep = out.size();
    while (keep > 0 && out[keep - 1] == ' ') --keep;
    if (keep == 0 || !IsAddressChar(out[keep - 1])) return false;
    if (!AddressCharAt(text, SkipBlanks(text, markerTo))) return false;
    out.resize(keep);
    out += stands;
    afterAt = afterAt || stands == '@';
    return true;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsOpening(c)) {
      const TJoin marker = BracketedAt(text, i);
      if (marker.Length > 0 && join(i + marker.Length, marker.Stands)) {
        i = SkipBlanks(text, i + marker.Length);
        continue;
      }
    } else if (c == ' ' && !out.empty() && IsAddressChar(out.back())) {
      const TJoin marker = BareWordAt(text, i);
      const bool joins = marker.Length > 0 && AddressCharAt(text, i + marker.Length) &&
                         (marker.Stands == '@' ? WrittenDotFollows(text, i + marker.Length)
                                               : afterAt);
      if (joins) {
        out += marker.Stands;
        afterAt = true;
        i += marker.Length;
        continue;
      }
    }
    out += c;
    if (c == '@') {
      afterAt = true;
    } else if (!IsAddressChar(c)) {
      afterAt = false;
    }
    ++i;
  }
  return out;
}

}  // namespace quarvel::analysis
