#include "output/folder_sets.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/file_utils.h"

namespace quarvel::output {
namespace {

namespace fs = std::filesystem;

// "<parent>/name" of "<parent>/name/".
std::string WithoutSlash(const std::string& folder) {
  return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// "<parent>/.name<suffix>" beside the folder.
std::string Beside(const std::string& folder, const char* suffix) {
  const fs::path path(WithoutSlash(folder));
  return (path.parent_path() / ("." + path.filename().string() + suffix)).string();
}

std::string NewSetFolder(const std::string& folder) { return Beside(folder, ".new"); }
std::string OldSetFolder(const std::string& folder) { return Beside(folder, ".old"); }

TWriteResult Failed(const std::string& target, int error) {
  return {false, target, std::strerror(error != 0 ? error : EIO)};
}

bool ExchangeUnsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The new set takes the folder's place; the old set, if any, ends up in newSet or oldSet.
bool TakeFolderPlace(const std::string& newSet, const std::string& folder) {
  const std::string target = WithoutSlash(folder);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(target, ec))) {
    return ReplaceCall()(TReplaceKind::Rename, newSet, target) == 0;
  }
  if (ReplaceCall()(TReplaceKind::Exchange, newSet, target) == 0) return true;
  if (!ExchangeUnsupported(errno)) return false;
  const std::string oldSet = OldSetFolder(folder);
  if (ReplaceCall()(TReplaceKind::Rename, target, oldSet) != 0) return false;
  if (ReplaceCall()(TReplaceKind::Rename, newSet, target) == 0) return true;
  const int error = errno;
  ReplaceCall()(TReplaceKind::Rename, oldSet, target);  // the old set back in its place
  errno = error;
  return false;
}

}  // namespace

void RemoveReplacementLeftovers(const std::string& folder) {
  std::error_code ignored;  // what cannot go now goes with the next replacement
  fs::remove_all(NewSetFolder(folder), ignored);
  fs::remove_all(OldSetFolder(folder), ignored);
}

TWriteResult ReplaceFolderFiles(const std::string& folder, std::vector<TTextFileContent> files,
                                const std::function<void(std::size_t)>& progress) {
  const std::string newSet = NewSetFolder(folder);
  RemoveReplacementLeftovers(folder);
  std::error_code ec;
  if (!fs::create_directory(newSet, ec)) return Failed(newSet, ec ? ec.value() : EEXIST);
  for (TTextFileContent& file : files) {
    file.FileName = newSet + "/" + fs::path(file.FileName).filename().string();
  }
  TWriteResult result = ReplaceTextFiles(files, progress);
  if (!result.Ok) result.Target = folder + fs::path(result.Target).filename().string();
  if (result.Ok && !TakeFolderPlace(newSet, folder)) result = Failed(WithoutSlash(folder), errno);
  if (result.Ok && !base::SyncFolder(fs::path(WithoutSlash(folder)).parent_path().string())) {
    result = Failed(WithoutSlash(folder), errno);
  }
  // The old set, or a new one that did not take the folder's place.
  RemoveReplacementLeftovers(folder);
  return result;
}

}  // namespace quarvel::output
