#include "base/string_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/file_utils.h"

namespace quarvel::base {
namespace {

int OpenFlags(TFileMode mode) {
  switch (mode) {
    case TFileMode::OpenRead: return O_RDONLY;
    case TFileMode::OpenWrite: return O_WRONLY;
    case TFileMode::OpenReadWrite: return O_RDWR;
    case TFileMode::Create: return O_RDWR | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

// Every code below 32 counts as a line break for ReadLine, so "a\tb" is read as two lines.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

[[noreturn]] void Fail(const char* what, const std::string& fileName, int error) {
  throw EFileError(std::string(what) + " \"" + fileName + "\": " + std::strerror(error));
}

}  // namespace

TStringFileStream::TStringFileStream(const std::string& fileName, TFileMode mode)
    : FileName_(fileName),
      FromFile_(FromFileCodePageConverter()),
      ToFile_(ToFileCodePageConverter()) {
  Handle_ = ::open(fileName.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  if (Handle_ < 0) {
    Fail(mode == TFileMode::Create ? "Cannot create file" : "Cannot open file", fileName, errno);
  }
  struct stat info {};
  if (::fstat(Handle_, &info) != 0) {
    // The destructor does not run when the constructor throws, so the file is closed here, with
    // errno saved first.
    const int error = errno;
    ::close(Handle_);
    Fail("Cannot open file", fileName, error);
  }
  FileSize_ = static_cast<std::int64_t>(info.st_size);
}

TStringFileStream::~TStringFileStream() {
  try {
    if (!WriteLines_.empty()) Flush();
  } catch (const EFileError&) {
    // Nothing can be reported from here; callers that care call Flush() themselves.
  }
  ::close(Handle_);
}

bool TStringFileStream::Eof() const { return FilePos_ >= FileSize_ && BufPos_ >= BufLen_; }

// Bytes fetched but not yet used do not count: with FilePos_ 100, BufLen_ 40 and BufPos_ 10 the
// position is 70.
std::int64_t TStringFileStream::Position() const { return FilePos_ + BufPos_ - BufLen_; }

int TStringFileStream::PercentDone() const {
  // An empty file counts as done and must not reach the division.
  if (FileSize_ == 0) return 100;
  return static_cast<int>(Position() * 100 / FileSize_);
}

bool TStringFileStream::FillBuffer() {
  // Drops the used bytes even when no more can be read, so offsets into the buffer always shrink
  // by the old BufPos_.
  Buffer_.erase(0, static_cast<std::size_t>(BufPos_));
  BufLen_ = static_cast<std::int64_t>(Buffer_.size());
  BufPos_ = 0;
  if (FilePos_ >= FileSize_) return false;

  // At least 1 byte is asked for, because a read of 0 bytes would pass for the end of the file
  // below.
  const auto wanted = static_cast<std::size_t>(
      std::min<std::int64_t>(std::max(ReadChunk, 1), FileSize_ - FilePos_));
  const std::size_t oldSize = Buffer_.size();
  Buffer_.resize(oldSize + wanted);
  ssize_t got;
  do {
    got = ::read(Handle_, Buffer_.data() + oldSize, wanted);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    const int error = errno;
    // Takes back the room made for the read, so that Buffer_ and BufLen_ agree again.
    Buffer_.resize(oldSize);
    Fail("Error reading", FileName_, error);
  }
  Buffer_.resize(oldSize + static_cast<std::size_t>(got));
  if (got == 0) {
    // The file got shorter since it was opened: its end is here, so Eof can become true.
    FileSize_ = FilePos_;
    return false;
  }
  FilePos_ += got;
  BufLen_ += got;
  return true;
}

void TStringFileStream::SkipByteOrderMark() {
  if (MarkChecked_) return;
  MarkChecked_ = true;
  constexpr std::string_view mark = "\xEF\xBB\xBF";
  while (BufLen_ - BufPos_ < static_cast<std::int64_t>(mark.size()) && FillBuffer()) {
  }
  if (std::string_view(Buffer_).substr(static_cast<std::size_t>(BufPos_)).starts_with(mark)) {
    BufPos_ += static_cast<std::int64_t>(mark.size());
  }
}

void TStringFileStream::CountLineEnd(char c) {
  // CR LF is one line end, a lone CR or LF one each; a NUL ends a line as well.
  if (c == '\r' || c == '\0' || (c == '\n' && !AfterCr_)) ++LineEnds_;
  AfterCr_ = c == '\r';
}

template <typename InRun>
void TStringFileStream::Scan(std::int64_t& i, const InRun& inRun, bool lineRun) {
  for (;;) {
    if (i >= BufLen_) {
      const std::int64_t consumed = BufPos_;
      const bool more = FillBuffer();
      i -= consumed;
      if (!more) return;
      continue;
    }
    if (!inRun(Buffer_[static_cast<std::size_t>(i)])) return;
    ++i;
    if (lineRun && MaxLineLength > 0 && i - BufPos_ > MaxLineLength) {
      const bool wholeMegabytes = MaxLineLength % MaxListLineLength == 0;
      throw ELineTooLong("Line " + std::to_string(LineEnds_ + 1) + " of \"" + FileName_ +
                         "\" is longer than " +
                         (wholeMegabytes ? std::to_string(MaxLineLength / MaxListLineLength) + " MB"
                                         : std::to_string(MaxLineLength) + " bytes"));
    }
  }
}

void TStringFileStream::ReadLine(std::string& line) {
  line.clear();
  SkipByteOrderMark();
  if (Eof()) return;
  if (BufLen_ == 0) FillBuffer();

  const auto control = [this](char c) {
    if (!IsControl(c)) return false;
    CountLineEnd(c);
    return true;
  };
  const auto text = [](char c) { return !IsControl(c); };
  // Line breaks before the first line of the file are passed over as well, so that no call
  // returns an empty line before the end.
  std::int64_t i = BufPos_;
  Scan(i, control, false);
  BufPos_ = i;
  AfterCr_ = false;
  Scan(i, text, true);
  line = FromFile_.Convert(std::string_view(Buffer_).substr(
      static_cast<std::size_t>(BufPos_), static_cast<std::size_t>(i - BufPos_)));
  BufPos_ = i;
  Scan(i, control, false);
  BufPos_ = i;
  ++LineNo_;
  LastLineEnd_ = FilePos_;
}

bool TStringFileStream::ReadListLine(std::string& line) {
  line.clear();
  SkipByteOrderMark();
  if (Eof()) return false;

  const auto text = [](char c) { return c != '\r' && c != '\n' && c != '\0'; };
  std::int64_t i = BufPos_;
  Scan(i, text, true);
  line = FromFile_.Convert(std::string_view(Buffer_).substr(
      static_cast<std::size_t>(BufPos_), static_cast<std::size_t>(i - BufPos_)));
  BufPos_ = i;
  // The line's end, one byte or CR LF (the LF may come with the next block).
  const auto take = [this](char c) {
    if (BufPos_ >= BufLen_ && !FillBuffer()) return false;
    if (Buffer_[static_cast<std::size_t>(BufPos_)] != c) return false;
    ++BufPos_;
    return true;
  };
  if (take('\r')) {
    take('\n');
  } else if (!take('\n')) {
    take('\0');
  }
  ++LineEnds_;
  ++LineNo_;
  LastLineEnd_ = FilePos_;
  return true;
}

void TStringFileStream::WriteLine(const std::string& line) {
  WriteLines_.push_back(line);
  PendingBytes_ += static_cast<std::int64_t>(line.size());
  if (PendingBytes_ > FlushLimit) Flush();
}

void TStringFileStream::Flush() {
  std::string text;
  text.reserve(static_cast<std::size_t>(PendingBytes_) + 2 * WriteLines_.size());
  for (const auto& pending : WriteLines_) {
    text += pending;
    text += "\r\n";
  }
  // Emptied before the write: lines whose write fails are not tried again, neither by a later
  // Flush nor by the destructor.
  WriteLines_.clear();
  PendingBytes_ = 0;
  const std::string bytes = ToFile_.Convert(text);
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const ssize_t written = ::write(Handle_, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Error writing", FileName_, errno);
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
    // Counted after each write, so a later failure leaves FilePos_ at what was really written.
    FilePos_ += written;
  }
}

}  // namespace quarvel::base
