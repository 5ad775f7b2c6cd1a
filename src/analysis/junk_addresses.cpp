#include "analysis/junk_addresses.h"

#include <libpsl.h>

#include <string>

#include "base/text_compare.h"

namespace quarvel::analysis {
namespace {

// The newest of the list built into libpsl and the system's list file; read once, then only
// read, from any thread.
const psl_ctx_t* PublicSuffixes() {
  static const psl_ctx_t* const list = [] {
    const psl_ctx_t* latest = psl_latest(nullptr);
    return latest != nullptr ? latest : psl_builtin();
  }();
  return list;
}

}  // namespace

bool HasRegistrableDomain(std::string_view address) {
  const std::size_t at = address.rfind('@');
  if (at == std::string_view::npos) return false;
  std::string domain = base::LowerAscii(address.substr(at + 1));
  while (!domain.empty() && domain.back() == '.') domain.pop_back();
  const std::size_t lastDot = domain.rfind('.');
  if (lastDot == std::string::npos || lastDot == 0) return false;
  const psl_ctx_t* list = PublicSuffixes();
  if (list == nullptr) return true;
  // Without the list's "*" rule an unknown ending such as "local" or "png" is no suffix.
  const std::string ending = domain.substr(lastDot + 1);
  if (!psl_is_public_suffix2(list, ending.c_str(), PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE)) {
    return false;
  }
  return psl_registrable_domain(list, domain.c_str()) != nullptr;
}

}  // namespace quarvel::analysis
