#include "base/text_compare.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quarvel::base {

// Whole pages are lowered, so eight bytes are done at a time: a byte gets 0x20 added when its
// high bit is clear and its value lies in 'A'..'Z' (no sum below crosses into the next byte).
std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t high = 0x8080808080808080ULL;
  char* p = lowered.data();
  const std::size_t n = lowered.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    const std::uint64_t low7 = w & ~high;
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t upper = atLeastA & ~aboveZ & ~w & high;
    w |= upper >> 2;
    std::memcpy(p + i, &w, 8);
  }
  for (; i < n; ++i) p[i] = LowerAsciiChar(p[i]);
  return lowered;
}

int CompareTextAnsi(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(LowerAsciiChar(a[i]));
    const auto cb = static_cast<unsigned char>(LowerAsciiChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace quarvel::base
