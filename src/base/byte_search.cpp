#include "base/byte_search.h"

#include <array>
#include <cstdint>

#include "base/text_compare.h"

namespace quarvel::base {
namespace {

// Below this many bytes to search, building a skip table costs more than it saves.
constexpr std::size_t SkipSearchFrom = 96;

struct TExact {
  static char Fold(char c) { return c; }
  static bool Same(std::string_view a, std::string_view b) { return a == b; }
};

struct TFolded {
  static char Fold(char c) { return LowerAsciiChar(c); }
  static bool Same(std::string_view a, std::string_view b) { return SameTextAnsi(a, b); }
};

// Horspool's search: the window's last byte (folded) tells how far the window may move on, the
// length of sub when that byte is not in sub at all.
template <typename Fold>
std::size_t SkipSearch(std::string_view s, std::string_view sub, std::size_t from) {
  const std::size_t m = sub.size();
  std::array<std::uint8_t, 256> skip;
  skip.fill(static_cast<std::uint8_t>(m));
  for (std::size_t i = 0; i + 1 < m; ++i) {
    skip[static_cast<unsigned char>(Fold::Fold(sub[i]))] = static_cast<std::uint8_t>(m - 1 - i);
  }
  const char lastOfSub = Fold::Fold(sub[m - 1]);
  const std::string_view head = sub.substr(0, m - 1);
  const std::size_t last = s.size() - m;
  for (std::size_t i = from; i <= last;) {
    const char c = Fold::Fold(s[i + m - 1]);
    if (c == lastOfSub && Fold::Same(s.substr(i, m - 1), head)) return i;
    i += skip[static_cast<unsigned char>(c)];
  }
  return std::string_view::npos;
}

bool OutOfReach(std::string_view s, std::string_view sub, std::size_t from) {
  return sub.empty() || sub.size() > s.size() || from > s.size() - sub.size();
}

bool WorthSkipTable(std::string_view s, std::string_view sub, std::size_t from) {
  return sub.size() >= 3 && sub.size() < 256 && s.size() - from >= SkipSearchFrom;
}

}  // namespace

std::size_t FindBytes(std::string_view s, std::string_view sub, std::size_t from) {
  if (OutOfReach(s, sub, from)) return std::string_view::npos;
  if (WorthSkipTable(s, sub, from)) return SkipSearch<TExact>(s, sub, from);
  return s.find(sub, from);
}

std::size_t FindFolded(std::string_view s, std::string_view sub, std::size_t from) {
  if (OutOfReach(s, sub, from)) return std::string_view::npos;
  if (WorthSkipTable(s, sub, from)) return SkipSearch<TFolded>(s, sub, from);
  // A short text: the first character of sub is looked for in both its cases.
  const std::size_t last = s.size() - sub.size();
  const char lower = LowerAsciiChar(sub.front());
  const char upper = UpperAsciiChar(sub.front());
  for (std::size_t i = from; i <= last; ++i) {
    if ((s[i] == lower || s[i] == upper) && SameTextAnsi(s.substr(i, sub.size()), sub)) return i;
  }
  return std::string_view::npos;
}

}  // namespace quarvel::base
