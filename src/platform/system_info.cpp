/*
 * Reads the boot clock as a 32-bit millisecond count and works out the program's folders.
 * ProgramFolders lets a non-empty environment variable win and otherwise hands the running
 * executable's folder to ProgramFoldersBeside, which takes the program as installed if the share
 * folder exists.
 */
#include "platform/system_info.h"

#include <time.h>

#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quarvel::platform {

namespace fs = std::filesystem;

namespace {

std::string FolderWithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::uint32_t BootTickCount() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // Computed in 64 bits, then cut to the low 32: 5 s and 250000000 ns give 5250.
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

base::ProgramFolders ProgramFolders() {
  if (const char* home = std::getenv("QUARVEL_HOME"); home && *home) {
    return {FolderWithSlash(home), {}};
  }
  std::error_code error;
  return ProgramFoldersBeside(fs::read_symlink("/proc/self/exe", error).parent_path().string());
}

base::ProgramFolders ProgramFoldersBeside(const std::string& exeFolder) {
  // QUARVEL_SHARE_FROM_BIN: the install layout's way from bin/ to the program's share folder.
  const fs::path share = (fs::path(exeFolder) / QUARVEL_SHARE_FROM_BIN).lexically_normal();
  std::error_code error;
  // With the error code, a missing folder gives false instead of an exception.
  if (!fs::is_directory(share, error)) return {FolderWithSlash(exeFolder), {}};
  const std::string userData =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
  return {FolderWithSlash(share.string()), FolderWithSlash(userData + "/quarvel")};
}

}  // namespace quarvel::platform
