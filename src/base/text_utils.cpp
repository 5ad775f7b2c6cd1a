#include "base/text_utils.h"

#include <algorithm>

#include "base/text_compare.h"

namespace quarvel::base {
namespace {

char UpperAsciiChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsLetter(char c) { return LowerAsciiChar(c) != UpperAsciiChar(c); }

// Position (0-based) of sub in s at or after from, ignoring case; npos when absent.
// Whole pages go through here: the search jumps with memchr to a character of sub that has only
// one case (the '.' of "location.href", the ':' of "http://"), or, for a sub made of letters
// only, to the nearer of its first letter's two cases, before a candidate is compared whole.
std::size_t FindText(std::string_view s, std::string_view sub, std::size_t from) {
  if (sub.size() > s.size() || from > s.size() - sub.size()) return std::string_view::npos;
  const std::size_t last = s.size() - sub.size();
  const auto matches = [&](std::size_t i) { return SameTextAnsi(s.substr(i, sub.size()), sub); };
  std::size_t anchor = 0;
  while (anchor < sub.size() && IsLetter(sub[anchor])) ++anchor;
  if (anchor < sub.size()) {
    for (std::size_t p = s.find(sub[anchor], from + anchor); p != std::string_view::npos;
         p = s.find(sub[anchor], p + 1)) {
      if (p - anchor > last) break;
      if (matches(p - anchor)) return p - anchor;
    }
    return std::string_view::npos;
  }
  const char lower = LowerAsciiChar(sub.front());
  const char upper = UpperAsciiChar(sub.front());
  std::size_t nextLower = s.find(lower, from);
  std::size_t nextUpper = s.find(upper, from);
  while (true) {
    const std::size_t i = std::min(nextLower, nextUpper);
    if (i == std::string_view::npos || i > last) return std::string_view::npos;
    if (matches(i)) return i;
    if (i == nextLower) nextLower = s.find(lower, i + 1);
    if (i == nextUpper) nextUpper = s.find(upper, i + 1);
  }
}

}  // namespace

std::string UpperAscii(std::string_view s) {
  std::string upper(s);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperAsciiChar);
  return upper;
}

std::string Trim(std::string_view s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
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
  return !sub.empty() && FindText(s, sub, 0) != std::string_view::npos;
}

std::size_t LastPos(std::string_view sub, std::string_view s, std::ptrdiff_t start) {
  const auto length = static_cast<std::ptrdiff_t>(s.size());
  const auto subLength = static_cast<std::ptrdiff_t>(sub.size());
  if (start == -1) start = length;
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

std::string JoinNonEmpty(std::string_view a, std::string_view b, std::string_view separator) {
  if (Trim(a).empty()) return Trim(b);
  if (Trim(b).empty()) return std::string(a);
  std::string joined(a);
  joined += separator;
  joined += b;
  return joined;
}

std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText,
                       bool caseSensitive) {
  if (oldText.empty()) return std::string(s);
  std::string result;
  result.reserve(s.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t hit = caseSensitive ? s.find(oldText, from) : FindText(s, oldText, from);
    if (hit == std::string_view::npos) break;
    result.append(s.substr(from, hit - from));
    result.append(newText);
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
    if (i < end && text[i] == '\n') ++i;
  }
  return result;
}

}  // namespace quarvel::base
