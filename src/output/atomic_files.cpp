#include "output/atomic_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "base/codepage.h"
#include "base/file_utils.h"

namespace quarvel::output {
namespace {

// The bytes a file collects before they go to the disk.
constexpr std::size_t WriteBlockSize = 256 * 1024;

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

TWriteResult Failed(const std::string& target, int error) {
  return {false, target, std::strerror(error != 0 ? error : EIO)};
}

void RemoveTemporaries(const std::vector<TTextFileContent>& files) {
  for (const TTextFileContent& file : files) std::remove(TemporaryName(file.FileName).c_str());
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
    if (std::rename(TemporaryName(file.FileName).c_str(), file.FileName.c_str()) != 0) {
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
