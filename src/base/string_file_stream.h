#pragma once
// A file stream that reads and writes text lines in big blocks, so that a list file of many
// megabytes is read line by line without being loaded whole: at most ReadChunk bytes plus one
// partial line are held, and written lines go out in batches of about FlushLimit bytes.
// Every control character (code below 32) separates lines and empty lines are never returned.
// Lines are converted between UTF-8 and the file code page; positions count file bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "base/codepage.h"

namespace quarvel::base {

enum class TFileMode { OpenRead, OpenWrite, OpenReadWrite, Create };

class TStringFileStream {
 public:
  static constexpr int DefaultBlockSize = 1024000;

  // Opens the file (Create makes it or empties it). Throws EFileError.
  TStringFileStream(const std::string& fileName, TFileMode mode);
  // Flushes the pending lines and closes the file. A write error here cannot be reported:
  // call Flush() first where it matters.
  ~TStringFileStream();
  TStringFileStream(const TStringFileStream&) = delete;
  TStringFileStream& operator=(const TStringFileStream&) = delete;

  // The next non-empty line; empty at the end of the file. Throws EFileError.
  void ReadLine(std::string& line);
  // Buffers line; flushes when more than FlushLimit bytes are pending. Throws EFileError.
  void WriteLine(const std::string& line);
  // Writes the pending lines, each followed by CR LF, at the current position in one write.
  void Flush();

  bool Eof() const;
  // Bytes consumed so far.
  std::int64_t Position() const;
  // 100 for an empty file, else Position * 100 / FileSize truncated.
  int PercentDone() const;

  int LineNo() const { return LineNo_; }
  std::int64_t LastLineEnd() const { return LastLineEnd_; }
  std::int64_t FileSize() const { return FileSize_; }

  // Block sizes; tests shrink them to reach the refill paths with small files.
  int FlushLimit = DefaultBlockSize;
  int ReadChunk = DefaultBlockSize;

 private:
  bool FillBuffer();
  std::int64_t FilePosition() const;

  std::string FileName_;
  int Handle_ = -1;
  std::int64_t FilePos_ = 0;
  std::int64_t BufLen_ = 0;
  std::int64_t PendingBytes_ = 0;
  std::int64_t BufPos_ = 0;
  std::string Buffer_;
  std::vector<std::string> WriteLines_;
  std::int64_t LastLineEnd_ = 0;
  int LineNo_ = 0;
  std::int64_t FileSize_ = 0;
  TCodePageConverter FromFile_;
  TCodePageConverter ToFile_;
};

}  // namespace quarvel::base
