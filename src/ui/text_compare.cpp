/*
 * Compares texts byte by byte, ignoring the case of ASCII letters and leaving other bytes as they
 * are.
 */
#include "ui/text_compare.h"

#include <algorithm>

namespace quarvel::ui {

char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Whole pages are lowered: a plain loop over the bytes that the compiler can vectorise.
std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  // The unsigned cast folds two range tests into one: '@' - 'A' is -1, which becomes 255 and fails
  // the test.
  for (char& c : lowered) c = static_cast<char>(c + ((static_cast<unsigned char>(c - 'A') < 26) ? 32 : 0));
  return lowered;
}

int CompareTextAnsi(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned, so bytes above 127 sort after ASCII.
    const auto ca = static_cast<unsigned char>(LowerAsciiChar(a[i]));
    const auto cb = static_cast<unsigned char>(LowerAsciiChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With a common prefix the shorter text comes first: "ab" before "ABC".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameTextAnsi(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareTextAnsi(a, b) == 0;
}

}  // namespace quarvel::ui
