#pragma once
// The number that names a downloaded file: the product of the byte codes of a text, taken in
// 80-bit extended precision (64-bit mantissa, rounded to nearest after each step), written in
// general format: at most 15 significant digits, trailing zeros dropped, an exponent ("E" and
// the decimal exponent, no '+') once more than 15 digits stand before the point. "" gives "1".
// Names made of the same bytes in another order give the same hash. A product beyond the range
// of the type is written "INF" (a 0 byte after that gives "NAN").

#include <string>
#include <string_view>

namespace quarvel::analysis {

std::string NameHash(std::string_view s);
// NameHash(s) appended to out.
void AppendNameHash(std::string_view s, std::string& out);

}  // namespace quarvel::analysis
