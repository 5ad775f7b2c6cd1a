#include "main/cli_filter.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/comma_text.h"
#include "base/file_utils.h"
#include "base/program_files.h"
#include "base/string_file_stream.h"
#include "filter/email_filter.h"
#include "filter/list_file.h"
#include "platform/system_info.h"

namespace quarvel::cli {
namespace {

struct TFilterArguments {
  std::string ListFile;
  std::string OptionsFile;
  std::string KeptFile;     // empty: standard output
  std::string SkippedFile;  // empty: not written
};

int UsageError(const std::string& message) {
  std::cerr << "quarvel-cli filter: " << message << "\n";
  PrintFilterUsage(std::cerr);
  return 2;
}

// Empty on success, else why the command line is refused.
std::string ParseArguments(int argc, char** argv, TFilterArguments& arguments) {
  // argv[1] is the word that chose this command, so the arguments proper begin at 2.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string* value = arg == "--options"   ? &arguments.OptionsFile
                         : arg == "--kept"    ? &arguments.KeptFile
                         : arg == "--skipped" ? &arguments.SkippedFile
                                              : nullptr;
    if (value) {
      // The next argument is taken as the name even if it begins with dashes. An empty one is
      // refused because an empty field in TFilterArguments means that the option was not given.
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return arg + " needs a file name";
      *value = argv[++i];
    } else if (arguments.ListFile.empty() && !arg.starts_with("--")) {
      // Only the first bare argument becomes the list file; a second one falls through to the
      // refusal below.
      arguments.ListFile = arg;
    } else {
      return "unknown argument '" + arg + "'";
    }
  }
  if (arguments.ListFile.empty()) return "LISTFILE is needed";
  return {};
}

// Rows in the form the tool saves them: to a file, or to standard output.
class TListOutput {
 public:
  // An empty name leaves file_ null, which Write and Close take to mean standard output.
  explicit TListOutput(const std::string& fileName) {
    if (fileName.empty()) return;
    file_ = std::make_unique<base::TStringFileStream>(fileName, base::TFileMode::Create);
  }
  void Write(const std::vector<std::string>& fields) {
    const std::string line = base::CommaText(fields);
    if (file_) {
      file_->WriteLine(line);
    } else {
      // The stream needs here what the file branch leaves to WriteLine: the conversion to the file
      // code page and the line end.
      std::cout << base::ToFileCodePage(line) << "\r\n";
    }
  }
  void Close() {
    if (file_) file_->Flush();
    std::cout.flush();
  }

 private:
  std::unique_ptr<base::TStringFileStream> file_;
};

}  // namespace

void PrintFilterUsage(std::ostream& out) {
  out << "       quarvel-cli filter LISTFILE [--options FILE] [--kept OUT] [--skipped OUT]\n"
         "  filter     sort the rows of a list file (address, URL and title in any order,\n"
         "             comma separated) by the e-mail filter tool's options: those of\n"
         "             EmailFilter.txt beside the program, or of --options FILE; writes the\n"
         "             kept rows to OUT (default: standard output) and the skipped ones with\n"
         "             their reason to --skipped OUT\n";
}

int RunFilter(int argc, char** argv) {
  TFilterArguments arguments;
  if (const std::string refused = ParseArguments(argc, argv, arguments); !refused.empty()) {
    return UsageError(refused);
  }
  filter::TOptions options;
  if (arguments.OptionsFile.empty()) {
    options.LoadOptions(
        base::ProgramFileToRead(platform::ProgramFolders(), filter::EmailFilterFileName));
  } else if (base::FileSizeOf(arguments.OptionsFile) < 0) {
    std::cerr << "quarvel-cli filter: no options file '" << arguments.OptionsFile << "'\n";
    return 2;
  } else {
    // Rules the user named must be the rules the run uses: a file that does not read whole
    // refuses the run rather than filtering by the defaults.
    try {
      options.ReadOptions(arguments.OptionsFile);
    } catch (const std::exception& error) {
      std::cerr << "quarvel-cli filter: options file '" << arguments.OptionsFile
                << "' cannot be used: " << error.what() << "\n";
      return 2;
    }
  }

  try {
    filter::TEmailFilter emailFilter(options);
    filter::ReadListFile(arguments.ListFile, [&](std::optional<filter::TListRow> row, int) {
      if (row) emailFilter.Filter(std::move(*row));
    });
    const std::vector<filter::TListRow> kept = emailFilter.TakeKept();
    const std::vector<filter::TSkippedRow> skipped = emailFilter.TakeSkipped();
    TListOutput keptOutput(arguments.KeptFile);
    for (const filter::TListRow& row : kept) keptOutput.Write({row.Address, row.URL, row.Title});
    keptOutput.Close();
    if (!arguments.SkippedFile.empty()) {
      TListOutput skippedOutput(arguments.SkippedFile);
      for (const filter::TSkippedRow& s : skipped) {
        skippedOutput.Write({s.Row.Address, s.Row.URL, s.Row.Title, s.Reason});
      }
      skippedOutput.Close();
    }
    std::cerr << "kept " << kept.size() << ", skipped " << skipped.size() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "quarvel-cli filter: " << error.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace quarvel::cli
