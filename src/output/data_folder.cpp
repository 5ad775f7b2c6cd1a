#include "output/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "output/run_checkpoint.h"
#include "ui/services.h"

namespace quarvel::output {

namespace fs = std::filesystem;

namespace {

std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string DefaultRootDataFolder() {
  if (const char* root = std::getenv("QUARVEL_DATA_ROOT"); root && *root) {
    return WithTrailingSlash(root);
  }
  const char* home = std::getenv("HOME");
  return WithTrailingSlash(home && *home ? home : ".") + "Quarvel/数据/";
}

void RemoveEmptyDataFolders(const std::string& root, ui::Services& services) {
  std::error_code error;
  // Collect first: removing while iterating would disturb the directory walk.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  for (const fs::path& entry : entries) {
    std::error_code ignored;
    // fs::remove deletes a file or a link as readily as a folder: only empty real folders go,
    // and never the folder of a run that has only just started there.
    if (!fs::exists(entry / "extraction.txt", ignored) &&
        fs::is_directory(fs::symlink_status(entry, ignored)) && fs::is_empty(entry, ignored) &&
        !RunFolderHeld(entry.string())) {
      fs::remove(entry, ignored);
    }
    services.ProcessMessages();
  }
}

}  // namespace quarvel::output
