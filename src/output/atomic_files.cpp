#include "output/atomic_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "base/codepage.h"
#include "base/file_utils.h"
#include "base/text_utils.h"

namespace quarvel::output {

TReplaceCallFunction& ReplaceCall() {
  static TReplaceCallFunction call = [](TReplaceKind kind, const std::string& from,
                                        const std::string& to) {
    return kind == TReplaceKind::Exchange
               ? ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE)
               : std::rename(from.c_str(), to.c_str());
  };
  return call;
}

namespace {

// The bytes a file collects before they go to the disk.
constexpr std::size_t WriteBlockSize = 256 * 1024;

std::string TemporaryName(const std::string& fileName) { return fileName + ".tmp"; }

// "logs/a.txt" gives "logs/", and a bare "a.txt" gives ".", so there is always a folder to flush.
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
  std::string block;
  bool written = true;
  int error = 0;
  const auto wrote = [&](bool ok) {
    if (!ok && written) error = errno;
    written = written && ok;
  };
  const TLineWriter write = [&](std::string_view line) {
    if (!written) return;
    block += toFile.Convert(line);
    block += "\r\n";
    if (block.size() < WriteBlockSize) return;
    wrote(base::WriteAllBytes(fd, block));
    block.clear();
  };
  if (file.Source) {
    file.Source(write);
  } else {
    for (const std::string& line : file.Lines) write(line);
  }
  if (written) wrote(base::WriteAllBytes(fd, block) && ::fsync(fd) == 0);
  const bool closed = ::close(fd) == 0;
  if (!written) errno = error;
  return written && closed;
}

// An error of 0 is reported as EIO, so a failure never reads as success.
TWriteResult Failed(const std::string& target, int error) {
  return {false, target, std::strerror(error != 0 ? error : EIO)};
}

// Takes the whole list even when only some copies exist; removing a missing one fails harmlessly.
void RemoveTemporaries(const std::vector<TTextFileContent>& files) {
  for (const TTextFileContent& file : files) std::remove(TemporaryName(file.FileName).c_str());
}

// The file a save to fileName replaces: the file a symbolic link names, else fileName itself.
std::string ReplacedFile(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(fileName, error))) {
    return fileName;
  }
  const std::filesystem::path target = std::filesystem::weakly_canonical(fileName, error);
  return error ? fileName : target.string();
}

// A new empty file beside target, with target's permissions when it exists (else those a new
// file gets); its name, or empty with errno set.
std::string NewFileBeside(const std::string& target) {
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = target + ".new-" + std::to_string(random() % 1000000);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    if (exists) ::fchmod(fd, old.st_mode & 07777);
    ::close(fd);
    return name;
  }
  errno = EEXIST;
  return {};
}

// The written file on the disk in place of target; throws base::EFileError naming target.
void PutInPlace(const std::string& written, const std::string& target) {
  const int fd = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
  const bool flushed = fd >= 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!flushed) {
    throw base::EFileError("Error writing \"" + target + "\": " + std::strerror(error));
  }
  if (std::rename(written.c_str(), target.c_str()) != 0) {
    throw base::EFileError("Cannot replace file \"" + target + "\": " + std::strerror(errno));
  }
  // The new file is in place already; a folder that cannot be flushed changes nothing of that.
  base::SyncFolder(FolderOf(target));
}

}  // namespace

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

void ReplaceFile(const std::string& fileName,
                 const std::function<void(const std::string& writeName)>& write) {
  const std::string target = ReplacedFile(fileName);
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    write(fileName);
    return;
  }
  const std::string written = NewFileBeside(target);
  if (written.empty()) {
    throw base::EFileError("Cannot create file \"" + fileName + "\": " + std::strerror(errno));
  }
  try {
    write(written);
    PutInPlace(written, target);
  } catch (const base::EFileError& error) {
    std::remove(written.c_str());
    throw base::EFileError(base::ReplaceAll(error.what(), written, fileName, true));
  } catch (...) {
    std::remove(written.c_str());
    throw;
  }
}

}  // namespace quarvel::output
