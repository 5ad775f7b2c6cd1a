/*
 * XORs each byte with the high half of a 16-bit running key that starts from a constant. The next
 * key depends on the scrambled byte, which both directions have at hand, so unscrambling runs
 * through the same keys. Equal texts give equal output.
 */
#include "base/scramble.h"

#include <cstdint>

namespace quarvel::base {
namespace {

// Changing any of these makes every stored password unreadable.
constexpr std::uint16_t StartKey = 0x4D2B;
constexpr std::uint16_t Multiplier = 0x9E37;
constexpr std::uint16_t Addend = 0x7F4A;

std::uint16_t NextKey(std::uint8_t scrambledByte, std::uint16_t key) {
  const std::uint32_t sum = std::uint32_t{scrambledByte} + key;
  // The product fits into 32 bits; the cast keeps the low 16.
  return static_cast<std::uint16_t>(sum * Multiplier + Addend);
}

}  // namespace

std::string ScrambleText(std::string_view s) {
  std::string out(s.size(), '\0');
  std::uint16_t key = StartKey;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The first key's high half is 0x4D, so a leading 'A' (0x41) becomes 0x0C.
    const auto o = static_cast<std::uint8_t>(static_cast<std::uint8_t>(s[i]) ^ (key >> 8));
    out[i] = static_cast<char>(o);
    key = NextKey(o, key);
  }
  return out;
}

std::string UnscrambleText(std::string_view s) {
  std::string out(s.size(), '\0');
  std::uint16_t key = StartKey;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    out[i] = static_cast<char>(b ^ (key >> 8));
    // Takes the input byte, not the output: it is the one ScrambleText fed in.
    key = NextKey(b, key);
  }
  return out;
}

}  // namespace quarvel::base
