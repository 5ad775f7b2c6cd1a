#pragma once
// Sixteen bytes compared at once (GCC's vector extension: SSE2 on x86-64, NEON elsewhere, plain
// code where neither exists), and the search for the first of a few bytes built on it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quarvel::base {

using TBlock = unsigned char __attribute__((vector_size(16)));
// What comparing two blocks gives: all ones in each byte that compared equal.
using TBlockHits = signed char __attribute__((vector_size(16)));
constexpr std::size_t BlockSize = sizeof(TBlock);

inline TBlock Splat(unsigned char c) { return TBlock{} + c; }

inline TBlock LoadBlock(const char* at) {
  TBlock block;
  std::memcpy(&block, at, BlockSize);
  return block;
}

// The index of the first byte of hits that compared equal, BlockSize when none did.
inline std::size_t FirstHit(TBlockHits hits) {
  std::uint64_t halves[2];
  std::memcpy(halves, &hits, sizeof halves);
  if (halves[0] != 0) return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 8;
  if (halves[1] != 0) return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 8;
  return BlockSize;
}

// The position of the first of the bytes Chars in s at or after from, npos when there is none.
// Sixteen bytes are tested at once against all of them, where find_first_of tests each byte in
// a loop of its own, and a memchr for each byte would read on to its own next find.
template <char... Chars>
std::size_t FindFirstOf(std::string_view s, std::size_t from = 0) {
  std::size_t i = from;
  for (; i + BlockSize <= s.size(); i += BlockSize) {
    const TBlock block = LoadBlock(s.data() + i);
    const std::size_t hit = FirstHit(((block == Splat(static_cast<unsigned char>(Chars))) | ...));
    if (hit != BlockSize) return i + hit;
  }
  for (; i < s.size(); ++i) {
    if (((s[i] == Chars) || ...)) return i;
  }
  return std::string_view::npos;
}

}  // namespace quarvel::base
