#pragma once
// File helpers. The tests of a file never throw: a failure is their false or -1.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::base {

// A file that cannot be opened, read or written; the message names the file and the reason.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends the path separator '/' to a non-empty path that does not end with one.
void AddBackslash(std::string& path);

// The size of the file at path (0 for a folder), or -1 when nothing exists there.
std::int64_t FileSizeOf(const std::string& path);
// Creates the file (emptying an existing one), closes and deletes it; true only when both the
// creation and the deletion succeeded.
bool CanCreateFile(const std::string& path);
// True when the file can be opened for reading and writing; it is closed again at once.
bool CanOpenFile(const std::string& path);

// Reads the whole file as bytes, unconverted. False (bytes holding what was read) on an error.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// CanOpenFile and ReadFileBytes with one open of the file: false when CanOpenFile would be;
// otherwise readWhole tells what ReadFileBytes would have returned.
bool ReadOpenableFile(const std::string& path, std::string& bytes, bool& readWhole);

// Writes all of bytes to the open file fd, retrying short writes; false (errno set) on an error.
bool WriteAllBytes(int fd, std::string_view bytes);
// Writes bytes unconverted, replacing the file. Throws EFileError.
void WriteFileBytes(const std::string& fileName, std::string_view bytes);

// Writes text through a list of lines (line breaks become CR LF, a final CR LF is added) in the
// file code page, replacing the file. Throws EFileError.
void SaveTextFile(const std::string& fileName, std::string_view text);
// Reads a text file back the same way: converted from the file code page, each line followed
// by CR LF. A NUL ends a line, a UTF-8 byte-order mark at the start is read as nothing, and a
// line longer than 1 MB is refused (ELineTooLong). Throws EFileError.
std::string LoadTextFile(const std::string& fileName);
// The lines of LoadTextFile, without their line ends. Throws EFileError.
std::vector<std::string> LoadTextLines(const std::string& fileName);
// Flushes the folder itself to the disk, so that names created or renamed in it stay after a
// crash; false (errno set) when it cannot.
bool SyncFolder(const std::string& folder);

}  // namespace quarvel::base
