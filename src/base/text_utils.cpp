#include "base/text_utils.h"

#include <algorithm>

#include "base/byte_search.h"
#include "base/text_compare.h"

namespace quarvel::base {
namespace {

// The cast matters where char is signed: bytes from 128 up would be negative there, and parts of
// multi-byte characters would be trimmed as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string UpperAscii(std::string_view s) {
  std::string upper(s);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperAsciiChar);
  return upper;
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string_view TrimView(std::string_view s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

bool SameTextA(std::string_view a, std::string_view b) { return SameTextAnsi(a, b); }

bool StartsWithText(std::string_view s, std::string_view prefix) {
  if (prefix.empty() || prefix.size() > s.size()) return false;
  return SameTextA(s.substr(0, prefix.size()), prefix);
}

bool EndsWithText(std::string_view s, std::string_view suffix) {
  if (suffix.empty() || suffix.size() > s.size()) return false;
  return SameTextA(s.substr(s.size() - suffix.size()), suffix);
}

bool ContainsText(std::string_view s, std::string_view sub) {
  return !sub.empty() && FindFolded(s, sub) != std::string_view::npos;
}

std::size_t LastPos(std::string_view sub, std::string_view s, std::ptrdiff_t start) {
  const auto length = static_cast<std::ptrdiff_t>(s.size());
  const auto subLength = static_cast<std::ptrdiff_t>(sub.size());
  if (start == -1) start = length;
  // The last place where sub still fits caps the start: for "ab" in "abcab" that is min(5, 5 - 2 +
  // 1) = 4, which matches at once. With start 3 the scan tries 3 and 2 and returns 1. A sub longer
  // than s gives a bound below 1, so the loop does not run.
  for (std::ptrdiff_t i = std::min(start, length - subLength + 1); i >= 1; --i) {
    if (SameTextA(s.substr(static_cast<std::size_t>(i - 1), sub.size()), sub)) {
      return static_cast<std::size_t>(i);
    }
  }
  return 0;
}

std::string DoubleQuoted(std::string_view s) {
  std::string quoted = "\"";
  for (const char c : s) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText,
                       bool caseSensitive) {
  // The loop advances by the length of oldText, so an empty one could hold it at the same place
  // for ever.
  if (oldText.empty()) return std::string(s);
  std::string result;
  result.reserve(s.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t hit = caseSensitive ? FindBytes(s, oldText, from) : FindFolded(s, oldText, from);
    if (hit == std::string_view::npos) break;
    result.append(s.substr(from, hit - from));
    result.append(newText);
    // The search goes on in s behind the hit, not in result, so a newText that contains oldText is
    // harmless and hits do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
    from = hit + oldText.size();
  }
  result.append(s.substr(from));
  return result;
}

std::string ReplaceChar(std::string_view s, char from, char to) {
  std::string result(s);
  std::replace(result.begin(), result.end(), from, to);
  return result;
}

std::string SlashToBackslash(std::string_view s) { return ReplaceChar(s, '/', '\\'); }

std::string BackslashToSlash(std::string_view s) { return ReplaceChar(s, '\\', '/'); }

std::string StripLeading(std::string_view s, std::string_view prefix) {
  if (prefix.empty()) return std::string(s);
  while (StartsWithText(s, prefix)) s.remove_prefix(prefix.size());
  return std::string(s);
}

std::size_t StringListTextLength(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.empty()) return 0;
  const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  // A last line without a line end still gets CR LF, hence two more bytes.
  const std::size_t lastLineEnd = isLineEnd(text.back()) ? 0 : 2;
  const std::size_t lfs = CountByte(text, '\n');
  // Without any CR each LF grows by one: "a\nb" counts 3 + 1 + 2 = 6, the size of "a\r\nb\r\n".
  if (text.find('\r') == std::string_view::npos) return text.size() + lfs + lastLineEnd;
  // Each line end becomes CR LF: a lone CR or LF grows by one, a CR LF stays.
  std::size_t length = text.size() + lastLineEnd;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++length;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++length;
  }
  return length;
}

std::string StringListText(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  std::size_t i = 0;
  const std::size_t end = std::min(text.find('\0'), text.size());
  // Pages often are a few long lines: the next CR and the next LF are each found with memchr
  // and looked for again only once the scan has passed them.
  const auto nextOf = [&](char c, std::size_t from) { return std::min(text.find(c, from), end); };
  std::size_t nextCr = nextOf('\r', 0);
  std::size_t nextLf = nextOf('\n', 0);
  while (i < end) {
    const std::size_t lineStart = i;
    if (nextCr < i) nextCr = nextOf('\r', i);
    if (nextLf < i) nextLf = nextOf('\n', i);
    i = std::min(nextCr, nextLf);
    result.append(text.substr(lineStart, i - lineStart));
    result += "\r\n";
    if (i < end && text[i] == '\r') ++i;
    // Both tests run in this order so that CR LF is passed as one line end, while LF CR counts as
    // two and makes an empty line between them.
    if (i < end && text[i] == '\n') ++i;
  }
  return result;
}

}  // namespace quarvel::base
