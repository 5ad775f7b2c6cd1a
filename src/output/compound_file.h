#pragma once
// The compound file ("structured storage", version 3 with 512-byte sectors) that holds an
// Excel 5.0/95 workbook: a root storage with one stream. Streams under 4096 bytes live in the
// mini stream, as readers expect; a file of more than 109 allocation sectors gets its further
// allocation sectors listed in extension sectors.

#include <string>
#include <string_view>

namespace quarvel::output {

// The whole compound file holding the one stream.
std::string CompoundFileBytes(std::string_view streamName, std::string_view stream);

}  // namespace quarvel::output
