#pragma once
// Writes a text file line by line: each line converted to the file code page and followed by
// CR LF, collected in blocks so that a long list costs few writes.

#include <string>
#include <string_view>

#include "base/codepage.h"

namespace quarvel::base {

class TTextFileWriter {
 public:
  enum class TMode { Create, Append };
  static constexpr std::size_t BlockSize = 256 * 1024;

  // Creates (empties) or appends to the file. Throws EFileError.
  TTextFileWriter(const std::string& fileName, TMode mode);
  // Closes the file; what is still buffered is lost: call Close() to write it.
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;

  // Throws EFileError when a block cannot be written.
  void WriteLine(std::string_view line);
  // Writes what is buffered and closes the file. Throws EFileError.
  void Close();

 private:
  void Flush();

  std::string fileName_;
  int fd_ = -1;
  std::string buffer_;
  TCodePageConverter toFile_;
};

}  // namespace quarvel::base
