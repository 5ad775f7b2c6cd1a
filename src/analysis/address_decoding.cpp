#include "analysis/address_decoding.h"

#include <cstring>

#include "analysis/char_refs.h"
#include "analysis/cloudflare_email.h"
#include "analysis/obfuscated_addresses.h"

namespace quarvel::analysis {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every "%XX" of two hexadecimal digits as its byte; other '%' stay.
std::string PercentDecoded(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const int high = i + 2 < value.size() && value[i] == '%' ? HexValue(value[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(value[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

std::string DecodedPageText(std::string_view text) {
  std::string decoded = HoldsCharRef(text) ? DecodeAllCharRefs(text) : std::string(text);
  if (HoldsProtectedEmail(decoded)) decoded = RevealProtectedEmails(decoded);
  if (HoldsWrittenOutAddress(decoded)) decoded = JoinWrittenOutAddresses(decoded);
  return decoded;
}

std::string DecodedMailtoValue(std::string_view value) {
  std::string decoded = HoldsCharRef(value) ? DecodeAllCharRefs(value) : std::string(value);
  if (std::memchr(decoded.data(), '%', decoded.size()) != nullptr) {
    decoded = PercentDecoded(decoded);
  }
  return decoded;
}

}  // namespace quarvel::analysis
