/*
 * Lines gather in memory already converted and ended, and go to the file descriptor once a block
 * is full or at Close. A failed open, write or close becomes an EFileError that names the file and
 * the system's reason.
 */
#include "base/text_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_utils.h"

namespace quarvel::base {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& fileName, int error) {
  throw EFileError(std::string(what) + " \"" + fileName + "\": " + std::strerror(error));
}

}  // namespace

TTextFileWriter::TTextFileWriter(const std::string& fileName, TMode mode)
    : fileName_(fileName), toFile_(ToFileCodePageConverter()) {
  const int how = mode == TMode::Append ? O_APPEND : O_TRUNC;
  fd_ = ::open(fileName.c_str(), O_WRONLY | O_CREAT | how | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail(mode == TMode::Append ? "Cannot open file" : "Cannot create file", fileName, errno);
}

TTextFileWriter::~TTextFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void TTextFileWriter::WriteLine(std::string_view line) {
  buffer_ += toFile_.Convert(line);
  buffer_ += "\r\n";
  if (buffer_.size() >= BlockSize) Flush();
}

void TTextFileWriter::Flush() {
  if (!WriteAllBytes(fd_, buffer_)) Fail("Error writing", fileName_, errno);
  buffer_.clear();
}

void TTextFileWriter::Close() {
  if (fd_ < 0) return;
  Flush();
  const int fd = fd_;
  // Given up before the close, so that when the close fails and throws, the destructor does not
  // close the same descriptor number again.
  fd_ = -1;
  if (::close(fd) != 0) Fail("Error writing", fileName_, errno);
}

}  // namespace quarvel::base
