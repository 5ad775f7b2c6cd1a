#include "analysis/decimal_digits.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace quarvel::analysis {
namespace {

constexpr int SignificantDigits = 15;
constexpr long double Lowest15Digits = 1e14L;
constexpr long double Beyond15Digits = 1e15L;
// The scaled value carries an error of a few units of its last bit (about 1e-4 at 1e15): a
// fraction this near one half, or a value this near a power of ten, is left to printf.
constexpr long double Doubt = 1e-2L;
constexpr double Log10Of2 = 0.30102999566398120;

// The 15 digits of a number from 10^14 to 10^15 - 1, two at a time.
std::string FifteenDigits(std::uint64_t digits) {
  static constexpr auto Pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t k = 0; k < 100; ++k) {
      pairs[2 * k] = static_cast<char>('0' + k / 10);
      pairs[2 * k + 1] = static_cast<char>('0' + k % 10);
    }
    return pairs;
  }();
  std::string text(SignificantDigits, '0');
  for (std::size_t end = text.size(); end > 1; end -= 2, digits /= 100) {
    std::memcpy(&text[end - 2], &Pairs[2 * (digits % 100)], 2);
  }
  text[0] = static_cast<char>('0' + digits);
  return text;
}

// value times ten to the power n, from the powers 10^(2^i), each rounded once: a dozen roundings
// at most, well within the doubt allowed for (and many times quicker than powl).
long double TimesPowerOfTen(long double value, int n) {
  static constexpr long double Powers[] = {1e1L,   1e2L,   1e4L,    1e8L,    1e16L,
                                           1e32L,  1e64L,  1e128L,  1e256L,  1e512L,
                                           1e1024L, 1e2048L, 1e4096L};
  long double power = 1;
  for (unsigned m = static_cast<unsigned>(n < 0 ? -n : n), i = 0; m != 0; m >>= 1, ++i) {
    if ((m & 1) != 0) power *= Powers[i];
  }
  return n < 0 ? value / power : value * power;
}

// The value scaled to 15 digits before the point, rounded, when the rounding is certain. The
// value lies from 2^e to 2^(e+1) for its binary exponent e, so its decimal exponent is the one
// estimated from e or one more (the scaling then ends with a division by ten).
std::optional<TDecimalDigits> ScaledDigitsOf(long double value) {
  int exponent = static_cast<int>(std::floor(std::ilogb(value) * Log10Of2));
  long double scaled = TimesPowerOfTen(value, SignificantDigits - 1 - exponent);
  if (scaled < Lowest15Digits) {
    --exponent;
    scaled *= 10;
  } else if (scaled >= Beyond15Digits) {
    ++exponent;
    scaled /= 10;
  }
  if (scaled < Lowest15Digits + Doubt || scaled > Beyond15Digits - Doubt) return std::nullopt;
  const long double whole = std::floor(scaled);
  const long double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5L) < Doubt) return std::nullopt;
  auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
  if (digits == 1000000000000000ULL) {
    digits = 100000000000000ULL;
    ++exponent;
  }
  return TDecimalDigits{FifteenDigits(digits), exponent};
}

}  // namespace

TDecimalDigits PrintedDecimalDigitsOf(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", SignificantDigits - 1, value);
  TDecimalDigits result;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') result.Digits += *c;
  }
  result.Exponent = std::atoi(c + 1);
  return result;
}

TDecimalDigits DecimalDigitsOf(long double value) {
  if (const std::optional<TDecimalDigits> scaled = ScaledDigitsOf(value)) return *scaled;
  return PrintedDecimalDigitsOf(value);
}

}  // namespace quarvel::analysis
