#pragma once
// Addresses whose domain no one can register: "logo@2x.png" (a picture name), "name@host.local",
// "a@b.c1", "user@example.invalid". The public-suffix list of the system (libpsl with Debian's
// list) tells which endings are real.

#include <string_view>

namespace quarvel::analysis {

// The domain (after the address's last '@') ends in a listed public suffix and has a
// registrable part under it.
bool HasRegistrableDomain(std::string_view address);

}  // namespace quarvel::analysis
