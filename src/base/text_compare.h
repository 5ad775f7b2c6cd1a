#pragma once
// Case-blind text comparison as the program's lists use it: only the letters A to Z are
// folded, so that double-byte characters stay whole; the rest compares byte by byte.

#include <string>
#include <string_view>

namespace quarvel::base {

constexpr char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char UpperAsciiChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
std::string LowerAscii(std::string_view text);
// <0, 0 or >0 as a case-blind byte comparison.
int CompareTextAnsi(std::string_view a, std::string_view b);
// Inline: the link rules compare hosts and markers with it for every link.
inline bool SameTextAnsi(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
  }
  return true;
}

}  // namespace quarvel::base
