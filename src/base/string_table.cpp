#include "base/string_table.h"

namespace quarvel::base {
namespace {

constexpr std::uint64_t Odd0 = 0xa0761d6478bd642fULL;
constexpr std::uint64_t Odd1 = 0xe7037ed1a0b428dbULL;
constexpr std::uint64_t Odd2 = 0x8ebc6af09c88c6e3ULL;

// Both halves of the 128-bit product folded into one word.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

template <typename Word>
std::uint64_t Load(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace

std::uint64_t TextHash(std::string_view text, std::uint64_t seed) {
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t hash = seed ^ Odd0;
  for (; n > 16; p += 16, n -= 16) {
    hash = Mix(Load<std::uint64_t>(p) ^ Odd1, Load<std::uint64_t>(p + 8) ^ hash);
  }
  // The last 1 to 16 bytes as two words that may overlap, read without passing the end.
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (n >= 8) {
    a = Load<std::uint64_t>(p);
    b = Load<std::uint64_t>(p + n - 8);
  } else if (n >= 4) {
    a = Load<std::uint32_t>(p);
    b = Load<std::uint32_t>(p + n - 4);
  } else if (n > 0) {
    a = static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16 |
        static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
        static_cast<unsigned char>(p[n - 1]);
  }
  return Mix(Mix(a ^ Odd1, b ^ hash) ^ text.size(), Odd2);
}

}  // namespace quarvel::base
