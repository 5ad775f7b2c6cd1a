#include "analysis/cloudflare_email.h"

#include <array>

#include "base/byte_search.h"
#include "base/hex_digits.h"

namespace quarvel::analysis {
namespace {

// What stands before the HEX: the attribute (its value quoted or not) and the link's fragment.
constexpr std::array<std::string_view, 2> Markers = {"data-cfemail=", "email-protection#"};

bool IsHexDigit(char c) { return base::HexValue(c) >= 0; }

// The first marker at or after from, and which one.
std::size_t NextMarker(std::string_view text, std::size_t from, std::string_view& marker) {
  std::size_t best = std::string_view::npos;
  for (const std::string_view m : Markers) {
    const std::size_t at = base::FindBytes(text, m, from);
    if (at < best) {
      best = at;
      marker = m;
    }
  }
  return best;
}

}  // namespace

bool HoldsProtectedEmail(std::string_view text) {
  std::string_view marker;
  return NextMarker(text, 0, marker) != std::string_view::npos;
}

std::string DecodeProtectedEmail(std::string_view hex) {
  std::optional<std::string> bytes = base::BytesOfHex(hex);
  if (!bytes || bytes->size() < 2) return {};
  // The first byte is the key the others are masked with.
  const char key = bytes->front();
  std::string address = bytes->substr(1);
  for (char& c : address) {
    c ^= key;
    if (c < '!' || c > '~') return {};
  }
  return address;
}

std::string RevealProtectedEmails(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  std::string_view marker;
  for (std::size_t at = NextMarker(text, 0, marker); at != std::string_view::npos;
       at = NextMarker(text, from, marker)) {
    std::size_t hexFrom = at + marker.size();
    if (hexFrom < text.size() && (text[hexFrom] == '"' || text[hexFrom] == '\'')) ++hexFrom;
    std::size_t hexTo = hexFrom;
    while (hexTo < text.size() && IsHexDigit(text[hexTo])) ++hexTo;
    out.append(text, from, hexFrom - from);
    const std::string address = DecodeProtectedEmail(text.substr(hexFrom, hexTo - hexFrom));
    out.append(address.empty() ? text.substr(hexFrom, hexTo - hexFrom) : address);
    from = hexTo;
  }
  out.append(text, from, std::string_view::npos);
  return out;
}

}  // namespace quarvel::analysis
