#pragma once
// A file stream that reads and writes text lines in big blocks, so that a list file of many
// megabytes is read line by line without being loaded whole: at most ReadChunk bytes plus one
// partial line are held, and written lines go out in batches of about FlushLimit bytes.
// ReadLine splits at every control character (code below 32) and never returns an empty line;
// ReadListLine reads a list file's lines as they stand. A UTF-8 byte-order mark at the start
// of the file is read as nothing. Lines are converted between UTF-8 and the file code page;
// positions count file bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/file_utils.h"

namespace quarvel::base {

// The longest line a list file of the program may hold (its lists, logs and URL files): a
// longer one is no list entry, and reading it whole would take its size many times over.
inline constexpr std::int64_t MaxListLineLength = 1024 * 1024;

// A line longer than the stream's MaxLineLength; the message names the file and the line.
class ELineTooLong : public EFileError {
 public:
  using EFileError::EFileError;
};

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
  // The next line, empty ones included, without its end: CR LF, a lone CR or LF, or a NUL
  // (a NUL ends a line rather than the file, so that nothing after it is lost). False at the
  // end of the file. Throws EFileError.
  bool ReadListLine(std::string& line);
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
  // A line longer than this many bytes is refused with ELineTooLong before more of it is read;
  // 0: lines of any length.
  std::int64_t MaxLineLength = 0;

 private:
  bool FillBuffer();
  void SkipByteOrderMark();
  // Moves i over the bytes for which inRun holds, refilling the buffer whenever the run reaches
  // its end; i stays relative to the refilled buffer. A run of line bytes (lineRun) longer
  // than MaxLineLength throws ELineTooLong.
  template <typename InRun>
  void Scan(std::int64_t& i, const InRun& inRun, bool lineRun);
  // Counts the line ends of the file passed over, for the line number of a refused line.
  void CountLineEnd(char c);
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
  std::int64_t LineEnds_ = 0;
  bool AfterCr_ = false;
  bool MarkChecked_ = false;
  std::int64_t FileSize_ = 0;
  TCodePageConverter FromFile_;
  TCodePageConverter ToFile_;
};

}  // namespace quarvel::base
