#include "output/run_checkpoint.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "output/folder_sets.h"
#include "settings/extraction_log.h"

namespace quarvel::output {
namespace {

namespace fs = std::filesystem;

// Whether some program holds the lock of the file or folder; false when it is gone or nobody does.
bool LockHeld(const fs::path& path, int openFlags) {
  const int fd = ::open(path.c_str(), openFlags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

constexpr int LockFileFlags = O_RDWR;
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY;

}  // namespace

std::string CheckpointFolder(const std::string& runFolder) {
  return runFolder + CheckpointFolderName + "/";
}

int TFileLock::HoldPath(const std::string& path, int openFlags) {
  Release();
  const int fd = ::open(path.c_str(), openFlags | O_CLOEXEC, 0666);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

void TFileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool TCheckpointLock::Hold(const std::string& checkpointFolder, std::string& reason) {
  const int error = HoldPath(checkpointFolder + CheckpointLockName, LockFileFlags | O_CREAT);
  if (error != 0) reason = std::strerror(error);
  return error == 0;
}

bool TRunFolderLock::Hold(const std::string& runFolder) {
  return HoldPath(runFolder, FolderFlags) != EWOULDBLOCK;
}

bool RunFolderHeld(const std::string& folder) { return LockHeld(folder, FolderFlags); }

void RemoveCheckpoint(const std::string& runFolder) {
  std::error_code ignored;  // nothing of it may be left, or nothing was ever written
  fs::remove_all(CheckpointFolder(runFolder), ignored);
  RemoveReplacementLeftovers(CheckpointFolder(runFolder));
}

std::vector<std::string> UnfinishedRuns(const std::string& root) {
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path folder = it->path() / CheckpointFolderName;
    const fs::path log = folder / settings::ExtractionLogName;
    const fs::path lock = folder / CheckpointLockName;
    std::error_code missing;
    // A run that goes on holds its folder, and its lock file but for a moment after each
    // checkpoint.
    if (!fs::is_regular_file(log, missing) || !fs::exists(lock, missing) ||
        LockHeld(lock, LockFileFlags) || RunFolderHeld(it->path())) {
      continue;
    }
    found.emplace_back(fs::last_write_time(log, missing), log.string());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> logs;
  for (auto& [time, log] : found) logs.push_back(std::move(log));
  return logs;
}

void ForgetUnfinishedRun(const std::string& checkpointLog) {
  std::error_code ignored;  // a lock that cannot go is offered again next time
  // The lock file alone goes: UnfinishedRuns requires both files, so the log can remain.
  fs::remove(fs::path(checkpointLog).parent_path() / CheckpointLockName, ignored);
}

}  // namespace quarvel::output
