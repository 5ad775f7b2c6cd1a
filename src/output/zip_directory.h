#pragma once
// The directory of a zip archive (the container of a current Excel workbook): the name and
// uncompressed size of every member, read from the central directory at the archive's end.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace quarvel::output {

// Empty when bytes hold no readable central directory.
std::map<std::string, std::uint64_t> ZipMemberSizes(std::string_view bytes);

}  // namespace quarvel::output
