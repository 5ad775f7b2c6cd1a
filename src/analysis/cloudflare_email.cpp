#include "analysis/cloudflare_email.h"

#include <algorithm>
#include <array>

#include "base/byte_blocks.h"
#include "base/hex_digits.h"

namespace quarvel::analysis {
namespace {

// What stands before the HEX: the attribute (its value quoted or not) and the link's fragment.
constexpr std::array<std::string_view, 2> Markers = {"data-cfemail=", "email-protection#"};

bool IsHexDigit(char c) { return base::HexValue(c) >= 0; }

// The first marker at or after from, and which one: both are looked for in one pass, a place
// being compared only where the first and the last character of a marker stand.
std::size_t NextMarker(std::string_view text, std::size_t from, std::string_view& marker) {
  constexpr std::size_t Reach = std::max(Markers[0].size(), Markers[1].size()) - 1;
  const auto markerAt = [&](std::size_t at) {
    for (const std::string_view m : Markers) {
      if (text.substr(at).starts_with(m)) return m;
    }
    return std::string_view();
  };
  const auto blockHits = [](const char* at) {
    base::TBlock hits{};
    for (const std::string_view m : Markers) {
      hits |= base::Equals(base::LoadBlock(at), m.front()) &
              base::Equals(base::LoadBlock(at + m.size() - 1), m.back());
    }
    return base::HitBits(hits);
  };
  const auto byteHit = [&](std::size_t at) { return !markerAt(at).empty(); };
  const auto candidateFrom = [&](std::size_t at) {
    return base::FindFirstWhere(text, at, Reach, blockHits, byteHit);
  };
  for (std::size_t at = candidateFrom(from); at != std::string_view::npos;
       at = candidateFrom(at + 1)) {
    marker = markerAt(at);
    if (!marker.empty()) return at;
  }
  return std::string_view::npos;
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
