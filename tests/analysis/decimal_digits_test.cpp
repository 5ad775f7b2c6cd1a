// The quick digits of the name hash against printf's, on the products the hash really meets.
#include "analysis/decimal_digits.h"

#include <gtest/gtest.h>

#include <random>

namespace quarvel::analysis {
namespace {

void ExpectPrintfDigits(long double value) {
  const TDecimalDigits quick = DecimalDigitsOf(value);
  const TDecimalDigits printed = PrintedDecimalDigitsOf(value);
  ASSERT_EQ(quick.Digits, printed.Digits) << static_cast<double>(value);
  ASSERT_EQ(quick.Exponent, printed.Exponent) << static_cast<double>(value);
}

TEST(DecimalDigits, AgreeWithPrintfOnProductsOfByteCodes) {
  std::mt19937 random(3);
  for (int round = 0; round < 100000; ++round) {
    long double product = 1.0L;
    const int length = 1 + static_cast<int>(random() % 600);
    for (int i = 0; i < length; ++i) product *= static_cast<long double>(1 + random() % 255);
    ExpectPrintfDigits(product);
  }
}

// Powers of ten, the numbers just beside them, and ties of the fifteenth digit.
TEST(DecimalDigits, AgreeWithPrintfAtTheEdgesOfTheRounding) {
  for (int e = 0; e <= 4000; e += 7) {
    const long double power = std::pow(10.0L, e);
    ExpectPrintfDigits(power);
    ExpectPrintfDigits(std::nextafter(power, 0.0L));
    ExpectPrintfDigits(std::nextafter(power, 2 * power));
  }
  for (const long double tie : {1234567890123455.0L, 1234567890123465.0L, 9999999999999995.0L,
                                99999999999999950.0L, 1.0L, 255.0L}) {
    ExpectPrintfDigits(tie);
  }
  // Whole numbers of 15 to 20 digits: ties of each length, both ways, and roundings that reach
  // the next power of ten.
  for (const unsigned long long whole :
       {1234567890123450ULL, 12345678901234550ULL, 123456789012345500ULL, 1234567890123465000ULL,
        12345678901234650000ULL, 12345678901234650001ULL, 99999999999999950ULL,
        99999999999999949ULL, 18446744073709551615ULL, 100000000000000ULL, 999999999999999ULL}) {
    ExpectPrintfDigits(static_cast<long double>(whole));
  }
}

}  // namespace
}  // namespace quarvel::analysis
