#include "base/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/codepage.h"
#include "base/string_file_stream.h"
#include "base/text_utils.h"

namespace quarvel::base {
namespace {

std::string FileErrorText(const char* what, const std::string& fileName, int error) {
  return std::string(what) + " \"" + fileName + "\": " + std::strerror(error);
}

}  // namespace

bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal that came before anything was written is no failure; the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void AddBackslash(std::string& path) {
  if (!path.empty() && path.back() != '/') path += '/';
}

std::int64_t FileSizeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  if (S_ISDIR(info.st_mode)) return 0;
  return static_cast<std::int64_t>(info.st_size);
}

bool CanCreateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return ::unlink(path.c_str()) == 0;
}

bool CanOpenFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

namespace {

// Reads fd to its end straight into bytes (a page costs one read beyond its size).
bool ReadAll(int fd, std::string& bytes) {
  struct stat info {};
  std::size_t capacity = 65536;
  // The extra byte leaves room for the read that finds the end: a file of 1000 bytes gets a buffer
  // of 1001, is read in full, and the next read returns 0 without the buffer growing.
  if (::fstat(fd, &info) == 0 && info.st_size > 0) capacity = static_cast<std::size_t>(info.st_size) + 1;
  std::size_t length = 0;
  bool ok = true;
  for (;;) {
    // The size is just a first guess; if that file has grown meanwhile, the buffer goes from 1001
    // to 2002 bytes.
    if (bytes.size() < length + 1) bytes.resize(std::max(capacity, 2 * bytes.size()));
    const ssize_t got = ::read(fd, bytes.data() + length, bytes.size() - length);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    length += static_cast<std::size_t>(got);
  }
  // Cuts off the unused rest of the buffer, after an error too.
  bytes.resize(length);
  return ok;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ReadAll(fd, bytes);
  ::close(fd);
  return ok;
}

bool ReadOpenableFile(const std::string& path, std::string& bytes, bool& readWhole) {
  bytes.clear();
  readWhole = false;
  // Opening a folder for writing fails (EISDIR), as CanOpenFile's folder test does.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // The file could be opened, so the result is true from here on; a failed read shows in readWhole
  // alone.
  readWhole = ReadAll(fd, bytes);
  ::close(fd);
  return true;
}

void WriteFileBytes(const std::string& fileName, std::string_view bytes) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw EFileError(FileErrorText("Cannot create file", fileName, errno));
  const bool written = WriteAllBytes(fd, bytes);
  // Kept because close may change errno.
  const int writeError = errno;
  // close stands first in the test so that it runs after a failed write too; its own error counts
  // only when all writes succeeded, else the earlier one is reported.
  if (::close(fd) != 0 && written) {
    throw EFileError(FileErrorText("Error writing", fileName, errno));
  }
  if (!written) throw EFileError(FileErrorText("Error writing", fileName, writeError));
}

void SaveTextFile(const std::string& fileName, std::string_view text) {
  WriteFileBytes(fileName, ToFileCodePage(StringListText(text)));
}

std::string LoadTextFile(const std::string& fileName) {
  std::string text;
  for (const std::string& line : LoadTextLines(fileName)) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> LoadTextLines(const std::string& fileName) {
  std::vector<std::string> lines;
  try {
    TStringFileStream file(fileName, TFileMode::OpenRead);
    file.MaxLineLength = MaxListLineLength;
    for (std::string line; file.ReadListLine(line);) lines.push_back(line);
  } catch (const ELineTooLong&) {
    throw;
  } catch (const EFileError&) {
    throw EFileError(FileErrorText("Cannot read file", fileName, errno));
  }
  return lines;
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // close may overwrite errno, which the caller reads after a failure.
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

}  // namespace quarvel::base
