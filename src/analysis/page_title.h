#pragma once
// The title of a page in the program's own text (UTF-8), decoded from the page's charset: the
// one of the Content-Type header, else the one a <meta charset> or http-equiv tag declares,
// else UTF-8 when the title's bytes are well-formed UTF-8, else GB18030.

#include <map>
#include <string>
#include <string_view>

#include "base/codepage.h"

namespace quarvel::analysis {

// Opening a converter reads the system's conversion tables: each worker keeps the ones it used,
// by charset.
using TCharsetConverters = std::map<std::string, base::TCodePageConverter>;

// The charset named by a "charset=" parameter in text, lower case; empty when there is none.
std::string CharsetParameter(std::string_view text);
// The charset the page's bytes are written in, as above; empty when neither the header nor the
// page says.
std::string DeclaredCharset(std::string_view contentType, std::string_view page);
// raw (bytes of the page) as UTF-8 text, read in the declared charset, its character references
// ("&mdash;", "&#8217;") decoded.
std::string DecodeTitle(std::string_view raw, const std::string& declared,
                        TCharsetConverters& converters);

}  // namespace quarvel::analysis
