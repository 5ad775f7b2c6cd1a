/*
 * Picks the path of a program file by joining a folder and a relative name, with the user's folder
 * going first. Writing makes the folders on the way but not the file, so reads turn to the user's
 * copy only once the caller has written it.
 */
#include "base/program_files.h"

#include <filesystem>
#include <system_error>

#include "base/file_utils.h"

namespace quarvel::base {

namespace fs = std::filesystem;

std::string ProgramFileToRead(const ProgramFolders& folders, const std::string& name) {
  if (!folders.User.empty()) {
    const std::string userCopy = folders.User + name;
    // With an error code exists does not throw; a copy that cannot be checked counts as missing.
    std::error_code ignored;
    if (fs::exists(userCopy, ignored)) return userCopy;
  }
  return folders.Program + name;
}

std::string ProgramFileToWrite(const ProgramFolders& folders, const std::string& name) {
  if (folders.User.empty()) return folders.Program + name;
  const std::string userCopy = folders.User + name;
  std::error_code error;
  // Folders that exist already are no error here.
  fs::create_directories(fs::path(userCopy).parent_path(), error);
  if (error) {
    throw EFileError("Cannot create folder \"" + fs::path(userCopy).parent_path().string() +
                     "\": " + error.message());
  }
  return userCopy;
}

}  // namespace quarvel::base
