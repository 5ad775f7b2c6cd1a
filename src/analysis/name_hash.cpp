#include "analysis/name_hash.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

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
// The longest text: 15 digits with their point, "E" and a four-digit exponent.
constexpr std::size_t MaxTextLength = 21;

// General format: up to 15 significant digits, no trailing zeros, an exponent only when more
// than 15 digits would stand before the point. A product of byte codes is 0 or at least 1. The
// text is written to text, which has room for MaxTextLength characters; its length is returned.
std::size_t WriteGeneralFormat(long double value, char* text) {
  char* end = text;
  const auto put = [&](std::string_view part) {
    std::memcpy(end, part.data(), part.size());
    end += part.size();
  };
  if (std::isnan(value)) {
    put("NAN");
  } else if (std::isinf(value)) {
    put(value > 0 ? "INF" : "-INF");
  } else if (value == 0) {
    put("0");
  } else {
    const TDecimalDigits decimal = DecimalDigitsOf(value);
    const int exponent = decimal.Exponent;
    std::string_view digits = decimal.Digits;
    while (digits.size() > 1 && digits.back() == '0') digits.remove_suffix(1);
    if (exponent >= SignificantDigits) {
      put(digits.substr(0, 1));
      if (digits.size() > 1) {
        put(".");
        put(digits.substr(1));
      }
      put("E");
      end = std::to_chars(end, text + MaxTextLength, exponent).ptr;
    } else {
      const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
      put(digits.substr(0, integerDigits));
      if (digits.size() <= integerDigits) {
        end = std::fill_n(end, integerDigits - digits.size(), '0');
      } else {
        put(".");
        put(digits.substr(integerDigits));
      }
    }
  }
  return static_cast<std::size_t>(end - text);
}

// The bits of an 80-bit product: they tell equal products (NaN aside) apart exactly.
struct TProductBits {
  std::uint64_t Mantissa = 0;
  std::uint16_t SignAndExponent = 0;
};

TProductBits BitsOf(long double product) {
  TProductBits bits;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&product);
  std::memcpy(&bits.Mantissa, bytes, sizeof bits.Mantissa);
  std::memcpy(&bits.SignAndExponent, bytes + sizeof bits.Mantissa, sizeof bits.SignAndExponent);
  return bits;
}

// The text WriteGeneralFormat wrote for a product, in 32 bytes; an empty slot has Length 0 (no text
// is empty).
struct TKeptText {
  std::uint64_t Mantissa = 0;
  std::uint16_t SignAndExponent = 0;
  std::uint8_t Length = 0;
  char Text[MaxTextLength] = {};

  bool Holds(const TProductBits& bits) const {
    return Length != 0 && Mantissa == bits.Mantissa && SignAndExponent == bits.SignAndExponent;
  }
};

constexpr int SlotBits = 14;
constexpr std::size_t KeptTexts = std::size_t{1} << SlotBits;

// The top bits of a multiplicative hash: every bit of the product has a part in them.
std::size_t SlotOf(const TProductBits& bits) {
  const std::uint64_t mixed = (bits.Mantissa ^ bits.SignAndExponent) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(mixed >> (64 - SlotBits));
}

}  // namespace

struct TNameTexts::TSlots {
  std::array<TKeptText, KeptTexts> Kept{};
};

TNameTexts::TNameTexts() : slots_(std::make_unique<TSlots>()) {}
TNameTexts::~TNameTexts() = default;

void AppendNameHash(std::string_view s, std::string& out, TNameTexts& texts) {
  long double product = 1.0L;
  for (char c : s) product *= static_cast<long double>(static_cast<unsigned char>(c));
  if (std::isnan(product)) {
    char text[MaxTextLength];
    out.append(text, WriteGeneralFormat(product, text));
    return;
  }
  const TProductBits bits = BitsOf(product);
  TKeptText& slot = texts.slots_->Kept[SlotOf(bits)];
  if (!slot.Holds(bits)) {
    slot.Mantissa = bits.Mantissa;
    slot.SignAndExponent = bits.SignAndExponent;
    slot.Length = static_cast<std::uint8_t>(WriteGeneralFormat(product, slot.Text));
  }
  out.append(slot.Text, slot.Length);
}

std::string NameHash(std::string_view s, TNameTexts& texts) {
  std::string hash;
  AppendNameHash(s, hash, texts);
  return hash;
}

}  // namespace quarvel::analysis
