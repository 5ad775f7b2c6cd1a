#pragma once
// Digits of base 10 and 16, and text written as pairs of hexadecimal digits.
#include <optional>
#include <string>
#include <string_view>

namespace quarvel::base {

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexValue(char c);
// The value of c as a digit of base 10 or 16, -1 when it is none.
int DigitValue(char c, int base);
// The bytes that pairs of hexadecimal digits stand for ("4142" is "AB"); nothing when the text
// has an odd length or a character that is no hexadecimal digit.
std::optional<std::string> BytesOfHex(std::string_view hex);

}  // namespace quarvel::base
