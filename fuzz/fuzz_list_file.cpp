// Reads arbitrary bytes as a line of the filter tool's list files. The fields written back in
// the saved form must split to the same fields, and every line gives a row or none.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filter/list_file.h"

using namespace quarvel::filter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(bytes), size);
  const std::vector<std::string> fields = SplitFields(line);
  // One empty field writes as an empty line, which holds no field at all.
  if (fields != std::vector<std::string>{""} && SplitFields(FieldLine(fields)) != fields) {
    std::abort();
  }
  const auto row = RowOfFields(fields);
  if (row && row->Address.find('@') == std::string::npos) std::abort();
  return 0;
}
