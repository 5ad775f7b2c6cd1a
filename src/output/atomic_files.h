#pragma once
// Files that are replaced whole or not at all, such as the extraction log: a crash while they
// are written leaves the previous ones as they were.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output/write_result.h"

namespace quarvel::output {

// Gives every line of a file, in its order, to write.
using TLineWriter = std::function<void(std::string_view line)>;
using TLineSource = std::function<void(const TLineWriter& write)>;

// A text file's lines, written in the file code page with CR LF after each.
struct TTextFileContent {
  std::string FileName;
  std::vector<std::string> Lines;
  // When set, the lines in place of Lines, taken one by one as the file is written: a list of
  // millions of entries is then neither copied nor held as one text.
  TLineSource Source = nullptr;
};

// How a written file or folder is put in place: rename(2), or renameat2(2) exchanging the two
// names. Every replacement here goes through ReplaceCall(), the system's call unless a test puts
// another in its place to cut a write there as a kill would.
enum class TReplaceKind { Rename, Exchange };
using TReplaceCallFunction =
    std::function<int(TReplaceKind kind, const std::string& from, const std::string& to)>;
// Returns 0, or -1 with errno set.
TReplaceCallFunction& ReplaceCall();

// Every file is first written under a temporary name beside it ("<name>.tmp") and flushed to
// the disk; only when all of them are there are they renamed over the old ones, in their
// order, and their folders flushed. So after a crash each file is either its old or its new
// self, and the files are new together but for the moment of the renames. progress(n) is
// called once the n-th file has been written. A failure removes the temporary files and leaves
// the old ones.
TWriteResult ReplaceTextFiles(const std::vector<TTextFileContent>& files,
                              const std::function<void(std::size_t written)>& progress = {});

// Writes fileName anew through write(name) so that the old file is replaced only by a whole
// new one: write gets a new file beside it (with the old file's permissions), which is flushed
// to the disk and renamed over the old one once write has returned. If write or the
// replacement fails, the new file is removed and the old one stays as it was; a base::EFileError
// is thrown again with the file's own name in place of the new file's. A name that is a symbolic
// link replaces the file it names; one that is neither such a file nor absent (a device, a pipe,
// a folder) cannot be replaced and goes to write as it is.
void ReplaceFile(const std::string& fileName,
                 const std::function<void(const std::string& writeName)>& write);

}  // namespace quarvel::output
