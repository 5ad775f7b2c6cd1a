#include "analysis/address_decoding.h"

#include <cstring>

#include "analysis/char_refs.h"
#include "analysis/cloudflare_email.h"
#include "analysis/obfuscated_addresses.h"
#include "analysis/url_model.h"

namespace quarvel::analysis {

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
