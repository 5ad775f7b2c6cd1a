#include "output/run_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace quarvel::output {

bool PrepareRunFolder(state::CrawlState& state, const std::string& saveFolderText) {
  namespace fs = std::filesystem;
  std::string& folder = state.DownloadSession.SaveInFolder;
  // The session's folder is replaced even when the function goes on to return false.
  folder = saveFolderText;
  std::error_code error;
  if (!folder.empty() && !fs::is_directory(folder, error)) fs::create_directories(folder, error);
  // "/data/run" becomes "/data/run/", so that file names can be appended directly, as the write
  // test does.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // This check alone decides the result; errors from creating the folder are not looked at.
  return !folder.empty() && fs::is_directory(folder, error);
}

std::string RunFolderWarning(const std::string& folder) { return "无法创建文件夹:\r" + folder; }

}  // namespace quarvel::output

namespace quarvel::output {

std::string RunFolderWriteError(const std::string& folder) {
  const std::string probe = folder + ".quarvel-write-test-" + std::to_string(::getpid());
  // With O_EXCL an existing file of that name makes the test fail instead of being opened, so the
  // unlink below removes only a file created here.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (::unlink(probe.c_str()) != 0) return std::strerror(errno);
  return {};
}

std::unordered_set<std::string> FilesInFolder(const std::string& folder) {
  std::unordered_set<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    names.insert(it->path().filename().string());
  }
  return names;
}

std::string RunFolderBusyWarning(const std::string& folder) {
  return "此文件夹正被另一个搜集使用:\r" + folder;
}

std::string RunFolderWriteWarning(const std::string& folder, const std::string& reason) {
  return "无法写入文件夹:\r" + folder + "\r" + reason;
}

}  // namespace quarvel::output
