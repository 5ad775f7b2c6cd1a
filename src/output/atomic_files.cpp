#include "output/atomic_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/codepage.h"
#include "base/file_utils.h"

namespace quarvel::output {
namespace {

std::string TemporaryName(const std::string& fileName) { return fileName + ".tmp"; }

std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash + 1);
}

// The whole file on the disk under its temporary name; false with errno set when not.
bool WriteToDisk(const TTextFileContent& file) {
  const std::string name = TemporaryName(file.FileName);
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  base::TCodePageConverter toFile = base::ToFileCodePageConverter();
  std::string bytes;
  for (const std::string& line : file.Lines) {
    bytes += toFile.Convert(line);
    bytes += "\r\n";
  }
  const bool written = base::WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = error;
  return written && closed;
}

TWriteResult Failed(const std::string& target, int error) {
  return {false, target, std::strerror(error != 0 ? error : EIO)};
}

void RemoveTemporaries(const std::vector<TTextFileContent>& files) {
  for (const TTextFileContent& file : files) std::remove(TemporaryName(file.FileName).c_str());
}

int SystemReplace(TReplaceKind kind, const std::string& from, const std::string& to) {
  return kind == TReplaceKind::Exchange
             ? ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE)
             : std::rename(from.c_str(), to.c_str());
}

}  // namespace

TReplaceCallFunction& ReplaceCall() {
  static TReplaceCallFunction call = SystemReplace;
  return call;
}

TWriteResult ReplaceTextFiles(const std::vector<TTextFileContent>& files,
                              const std::function<void(std::size_t)>& progress) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!WriteToDisk(files[i])) {
      const int error = errno;
      RemoveTemporaries(files);
      return Failed(files[i].FileName, error);
    }
    if (progress) progress(i + 1);
  }
  std::set<std::string> folders;
  for (const TTextFileContent& file : files) {
    if (ReplaceCall()(TReplaceKind::Rename, TemporaryName(file.FileName), file.FileName) != 0) {
      const int error = errno;
      RemoveTemporaries(files);
      return Failed(file.FileName, error);
    }
    folders.insert(FolderOf(file.FileName));
  }
  for (const std::string& folder : folders) {
    if (!base::SyncFolder(folder)) return Failed(folder, errno);
  }
  return {};
}

}  // namespace quarvel::output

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

bool ExchangeUnsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The new set takes the folder's place; the old set, if any, ends up in newSet or oldSet.
bool PutInPlace(const std::string& newSet, const std::string& folder) {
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
  if (result.Ok && !PutInPlace(newSet, folder)) result = Failed(WithoutSlash(folder), errno);
  if (result.Ok && !base::SyncFolder(fs::path(WithoutSlash(folder)).parent_path().string())) {
    result = Failed(WithoutSlash(folder), errno);
  }
  // The old set, or a new one that did not take the folder's place.
  RemoveReplacementLeftovers(folder);
  return result;
}

}  // namespace quarvel::output
