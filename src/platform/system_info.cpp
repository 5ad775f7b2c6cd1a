#include "platform/system_info.h"

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quarvel::platform {

std::uint32_t BootTickCount() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

std::string ProgramFolder() {
  std::string folder;
  if (const char* home = std::getenv("QUARVEL_HOME"); home && *home) {
    folder = home;
  } else {
    std::error_code error;
    folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace quarvel::platform
