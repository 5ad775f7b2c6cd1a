#pragma once
// Cuts a write of replaced files as a kill would: the n-th replacement (rename or exchange of
// names) does not happen and nothing after it runs, and whatever the write left on the disk
// stays there. Also reads a folder back as the set of its files.

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "output/atomic_files.h"
#include "support/temp_folder.h"

namespace quarvel::testing {

// Thrown in place of the cut replacement; nothing of the writer catches it.
struct TWriteCut {};

class TCutReplacements {
 public:
  // Cut at the n-th replacement from now (1 is the first); 0 cuts nothing. With failWith the
  // n-th replacement fails with that error number instead, and the writer goes on.
  // exchangeUnsupported makes every exchange of names fail as on a file system without it.
  explicit TCutReplacements(int n, bool exchangeUnsupported = false, int failWith = 0) {
    output::ReplaceCall() = [this, n, exchangeUnsupported, failWith](output::TReplaceKind kind,
                                                                    const std::string& from,
                                                                    const std::string& to) {
      if (++calls_ == n) {
        if (failWith == 0) throw TWriteCut{};
        errno = failWith;
        return -1;
      }
      if (kind == output::TReplaceKind::Exchange && exchangeUnsupported) {
        errno = EINVAL;
        return -1;
      }
      return system_(kind, from, to);
    };
  }
  ~TCutReplacements() { output::ReplaceCall() = system_; }
  TCutReplacements(const TCutReplacements&) = delete;
  TCutReplacements& operator=(const TCutReplacements&) = delete;
  int Calls() const { return calls_; }

 private:
  output::TReplaceCallFunction system_ = output::ReplaceCall();
  int calls_ = 0;
};

// Every file under folder by its path below it, with its bytes, but for the temporary files
// ("*.tmp") of a write that no reader reads; empty when there is no folder.
inline std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code none;
  if (!std::filesystem::is_directory(folder, none)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() != ".tmp") {
      files[std::filesystem::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path());
    }
  }
  return files;
}

}  // namespace quarvel::testing
