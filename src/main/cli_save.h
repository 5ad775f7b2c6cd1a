#pragma once
// quarvel-cli's --save: at the end of a run the e-mail list goes to each named file as the
// save dialog would write it with all rows, the format chosen by the file's extension.

#include <ostream>
#include <string>
#include <vector>

namespace quarvel::app {
class TMainForm;
}
namespace quarvel::platform {
class HeadlessServices;
}

namespace quarvel::cli {

struct TSaveOptions {
  std::vector<std::string> Files;
  // Captions of the columns to save, in the list's order; empty: every column.
  std::vector<std::string> Columns;
};

bool IsSaveOption(const std::string& arg);
// Takes "--save FILE" or "--save-columns A,B"; empty on success, else the reason.
std::string AddSaveOption(TSaveOptions& options, const std::string& arg, const std::string& value);
void PrintSaveUsage(std::ostream& out);

// Before the run: checks the column captions against the e-mail list and makes the run show
// its addresses in the list. Empty on success, else the reason.
std::string PrepareSaves(app::TMainForm& main, const TSaveOptions& options);
// After the run: saves the list into every file; false when one of them was not written (the
// message saying why is on standard error).
bool SaveResultFiles(app::TMainForm& main, platform::HeadlessServices& services,
                     const TSaveOptions& options);

}  // namespace quarvel::cli
