/*
 * Writes a counter as a whole number with a comma between groups of three digits, working on the
 * magnitude and adding the sign last.
 */
#include "crawl/count_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quarvel::crawl {

std::string CountText(state::TCounter value) {
  // Whole numbers as counters hold them go the short way; others are rounded by printf.
  char digits[64];
  const long double magnitude = std::fabs(value);
  std::size_t length;
  if (magnitude < 1e18L && magnitude == std::floor(magnitude)) {
    length = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(magnitude)).ptr -
        digits);
  } else {
    length = static_cast<std::size_t>(std::snprintf(digits, sizeof digits, "%.0Lf", magnitude));
  }
  std::string text;
  text.reserve(length + length / 3 + 1);
  // A small negative value such as -0.3 rounds to "0" and gets no minus sign.
  if (std::signbit(value) && !(length == 1 && digits[0] == '0')) text += '-';
  for (std::size_t i = 0; i < length; ++i) {
    // For 1234567 the digits left are 6 at i = 1 and 3 at i = 4, giving 1,234,567.
    if (i > 0 && (length - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace quarvel::crawl
