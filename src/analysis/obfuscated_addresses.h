#pragma once
// Addresses written out for people and not for collectors: "name [at] domain [dot] com",
// "name(at)domain(dot)org", "name AT domain DOT net", "name@domain[.]de". The bracketed forms
// join wherever they stand between address characters; the bare words "at" and "dot" of
// running text join only together ("x at y dot z"), so that prose such as "look at this" makes
// no address.

#include <string>
#include <string_view>

namespace quarvel::analysis {

// The text holds a bracketed "at", "dot" or "." or a bare " at ": without one nothing joins.
bool HoldsWrittenOutAddress(std::string_view text);
// text with every written-out '@' and '.' of an address put back.
std::string JoinWrittenOutAddresses(std::string_view text);

}  // namespace quarvel::analysis
