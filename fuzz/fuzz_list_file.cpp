// Reads arbitrary bytes as a line of the filter tool's list files (comma text). The fields written back in
// the saved form must split to the same fields, and every line gives a row or none.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/comma_text.h"
#include "filter/list_file.h"

using namespace quarvel::filter;
using quarvel::base::CommaText;
using quarvel::base::CommaTextFields;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(bytes), size);
  const std::vector<std::string> fields = CommaTextFields(line);
  // One empty field writes as an empty line, which holds no field at all.
  if (fields != std::vector<std::string>{""} && CommaTextFields(CommaText(fields)) != fields) {
    std::abort();
  }
  const auto row = RowOfFields(fields);
  if (row && row->Address.find('@') == std::string::npos) std::abort();
  return 0;
}
