#pragma once
// The full decoding of addresses, run before the address steps when the run asks for it: the
// page text with its character references decoded, protected addresses revealed and
// written-out addresses joined, and "mailto:" values with their references and percent-escapes
// decoded. Each step runs only when a quick look finds something for it to decode.

#include <string>
#include <string_view>

namespace quarvel::analysis {

// The page text as the text scan reads it.
std::string DecodedPageText(std::string_view text);
// A link value with its character references and its percent-escapes decoded.
std::string DecodedMailtoValue(std::string_view value);

}  // namespace quarvel::analysis
