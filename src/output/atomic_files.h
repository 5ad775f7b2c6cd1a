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

// Every file is first written under a temporary name beside it ("<name>.tmp") and flushed to
// the disk; only when all of them are there are they renamed over the old ones, in their
// order, and their folders flushed. So after a crash each file is either its old or its new
// self, and the files are new together but for the moment of the renames. progress(n) is
// called once the n-th file has been written. A failure removes the temporary files and leaves
// the old ones.
TWriteResult ReplaceTextFiles(const std::vector<TTextFileContent>& files,
                              const std::function<void(std::size_t written)>& progress = {});

}  // namespace quarvel::output
