/*
 * Checks that digits decode in either case and that a text becomes bytes only when it consists
 * entirely of digit pairs.
 */
#include "base/hex_digits.h"

#include <gtest/gtest.h>

namespace quarvel::base {
namespace {

TEST(HexDigitsTest, DigitsOfBothBasesAndBothCases) {
  EXPECT_EQ(HexValue('0'), 0);
  EXPECT_EQ(HexValue('f'), 15);
  EXPECT_EQ(HexValue('F'), 15);
  EXPECT_EQ(HexValue('g'), -1);
  EXPECT_EQ(DigitValue('9', 10), 9);
  EXPECT_EQ(DigitValue('a', 10), -1);
  EXPECT_EQ(DigitValue('a', 16), 10);
}

TEST(HexDigitsTest, PairsOfDigitsAreBytesAndAnythingElseIsNothing) {
  // Empty input is valid and gives empty bytes, not nullopt.
  EXPECT_EQ(BytesOfHex(""), std::string());
  EXPECT_EQ(BytesOfHex("4142ff"), std::string("AB\xff"));
  EXPECT_EQ(BytesOfHex("4a4B"), std::string("JK"));
  EXPECT_EQ(BytesOfHex("414"), std::nullopt);
  // The length is even, so it is the blank that fails.
  EXPECT_EQ(BytesOfHex("41 2"), std::nullopt);
  EXPECT_EQ(BytesOfHex("4g"), std::nullopt);
}

}  // namespace
}  // namespace quarvel::base
