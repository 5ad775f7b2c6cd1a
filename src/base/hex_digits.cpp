/*
 * Reads hexadecimal digits by their character ranges and builds bytes from pairs of them.
 */
#include "base/hex_digits.h"

namespace quarvel::base {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int DigitValue(char c, int base) {
  const int value = HexValue(c);
  // HexValue goes up to 15, so the base sorts out the rest: 'a' is 10, which in base 10 gives -1.
  return value < base ? value : -1;
}

std::optional<std::string> BytesOfHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "41" gives 4 * 16 + 1 = 65, the letter A.
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace quarvel::base
