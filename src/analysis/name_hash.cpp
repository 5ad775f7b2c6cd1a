#include "analysis/name_hash.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "analysis/decimal_digits.h"

namespace quarvel::analysis {
namespace {

// Stored local names depend on every rounding step of the product, so the type must be the
// 80-bit extended format (x86-64 Linux long double). Another platform needs a software
// multiplication with a 64-bit mantissa here.
static_assert(std::numeric_limits<long double>::digits == 64,
              "NameHash needs long double with a 64-bit mantissa (80-bit extended precision)");
static_assert(std::numeric_limits<long double>::radix == 2);

constexpr int SignificantDigits = 15;

// General format: up to 15 significant digits, no trailing zeros, an exponent only when more
// than 15 digits would stand before the point. A product of byte codes is 0 or at least 1.
std::string GeneralFormat(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";

  const TDecimalDigits decimal = DecimalDigitsOf(value);
  const int exponent = decimal.Exponent;
  std::string digits = decimal.Digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  if (exponent >= SignificantDigits) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "." + digits.substr(1);
    return mantissa + "E" + std::to_string(exponent);
  }
  const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) {
    return digits + std::string(integerDigits - digits.size(), '0');
  }
  return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

}  // namespace

std::string NameHash(std::string_view s) {
  long double product = 1.0L;
  for (char c : s) product *= static_cast<long double>(static_cast<unsigned char>(c));
  // A crawl names the same URLs again and again (every link of every page, each download at
  // several steps), and the formatting is the dear part: the texts of recent products are kept.
  constexpr std::size_t KeptTexts = 8192;
  thread_local std::unordered_map<long double, std::string> texts;
  if (std::isnan(product)) return GeneralFormat(product);
  if (const auto it = texts.find(product); it != texts.end()) return it->second;
  if (texts.size() >= KeptTexts) texts.clear();
  return texts.emplace(product, GeneralFormat(product)).first->second;
}

}  // namespace quarvel::analysis
