#pragma once
// Character references as pages write them: decimal ("&#64;", "&#0064;"), hexadecimal
// ("&#x40;") and named ("&commat;", "&period;", "&amp;"). Addresses are often written in them to
// hide them from collectors; the address steps read the page with its references decoded.

#include <string>
#include <string_view>

namespace quarvel::analysis {

// The text holds a '&' at all: without one nothing needs decoding.
bool HoldsCharRef(std::string_view text);
// text with every reference decoded; a reference this program does not know, or a broken one,
// stays as it is written. A character above 127 is written in UTF-8 (it ends an address either
// way). Each reference is decoded once: "&amp;#64;" gives "&#64;".
std::string DecodeAllCharRefs(std::string_view text);

}  // namespace quarvel::analysis
