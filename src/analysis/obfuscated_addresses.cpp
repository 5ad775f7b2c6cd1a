#include "analysis/obfuscated_addresses.h"

#include <array>
#include <cstring>

#include "analysis/email_extraction.h"
#include "base/byte_search.h"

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

// A closing bracket whose bracketed word is one of the markers, between address characters.
bool HoldsBracketedMarker(std::string_view text, char close) {
  std::size_t from = 0;
  while (from < text.size()) {
    const void* hit = std::memchr(text.data() + from, close, text.size() - from);
    if (hit == nullptr) return false;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    for (const std::size_t length : {2, 3, 4}) {
      if (at >= length && BracketedAt(text, at - length).Length == length + 1 &&
          AddressCharBefore(text, at - length) && AddressCharAt(text, SkipBlanks(text, at + 1))) {
        return true;
      }
    }
    from = at + 1;
  }
  return false;
}

// A bare " at " between an address character and a domain that a written-out dot continues.
bool HoldsBareAt(std::string_view text, std::string_view word) {
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t i = base::FindBytes(text, word, from);
    if (i == std::string_view::npos) return false;
    if (i > 0 && IsAddressChar(text[i - 1]) && WrittenDotFollows(text, i + word.size())) {
      return true;
    }
    from = i + 1;
  }
  return false;
}

}  // namespace

bool HoldsWrittenOutAddress(std::string_view text) {
  return HoldsBracketedMarker(text, ']') || HoldsBracketedMarker(text, ')') ||
         HoldsBracketedMarker(text, '}') || HoldsBareAt(text, " at ") || HoldsBareAt(text, " AT ");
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
