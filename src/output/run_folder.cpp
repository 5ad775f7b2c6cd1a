#include "output/run_folder.h"

#include <filesystem>
#include <system_error>

namespace quarvel::output {

bool PrepareRunFolder(state::CrawlState& state, const std::string& saveFolderText) {
  namespace fs = std::filesystem;
  std::string& folder = state.DownloadSession.SaveInFolder;
  folder = saveFolderText;
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error)) fs::create_directories(folder, error);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return !folder.empty() && fs::is_directory(folder, error);
}

std::string RunFolderWarning(const std::string& folder) { return "无法创建文件夹:\r" + folder; }

}  // namespace quarvel::output
