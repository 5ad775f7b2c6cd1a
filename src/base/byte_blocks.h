#pragma once
// Sixteen bytes compared at once (GCC's vector extension: SSE2 on x86-64, NEON elsewhere, plain
// code where neither exists), and the search for the first of a few bytes built on it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarvel::base {

using TBlock = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t BlockSize = sizeof(TBlock);

inline TBlock Splat(unsigned char c) { return TBlock{} + c; }

// Each byte of block that is c, as all ones.
inline TBlock Equals(TBlock block, char c) {
  return block == Splat(static_cast<unsigned char>(c));
}

inline TBlock LoadBlock(const char* at) {
  TBlock block;
  std::memcpy(&block, at, BlockSize);
  return block;
}

// One bit for each byte of a comparison's result that compared equal (all ones), the first
// byte in the lowest bit.
inline std::uint32_t HitBits(TBlock hits) {
#if defined(__SSE2__)
  return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(hits)));
#else
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < BlockSize; ++k) bits |= (hits[k] != 0 ? 1u : 0u) << k;
  return bits;
#endif
}

// The first position at or after from where a test holds, npos when there is none. The test
// reads at most reach bytes past the position: blockHits(at) tests the sixteen positions from at
// on at once (bit k for at + k), while that many bytes and reach more can be read; byteHit(i)
// tests the positions after that one at a time and checks its own reach.
template <typename BlockHits, typename ByteHit>
std::size_t FindFirstWhere(std::string_view s, std::size_t from, std::size_t reach,
                           const BlockHits& blockHits, const ByteHit& byteHit) {
  std::size_t i = from;
  for (; i + BlockSize + reach <= s.size(); i += BlockSize) {
    if (const std::uint32_t hits = blockHits(s.data() + i)) {
      return i + static_cast<std::size_t>(__builtin_ctz(hits));
    }
  }
  for (; i < s.size(); ++i) {
    if (byteHit(i)) return i;
  }
  return std::string_view::npos;
}

// The position of the first of the bytes Chars in s at or after from, npos when there is none.
// Sixteen bytes are tested at once against all of them, where find_first_of tests each byte in
// a loop of its own, and a memchr for each byte would read on to its own next find.
template <char... Chars>
std::size_t FindFirstOf(std::string_view s, std::size_t from = 0) {
  return FindFirstWhere(
      s, from, 0,
      [](const char* at) {
        const TBlock block = LoadBlock(at);
        return HitBits((Equals(block, Chars) | ...));
      },
      [&](std::size_t i) { return ((s[i] == Chars) || ...); });
}

}  // namespace quarvel::base
