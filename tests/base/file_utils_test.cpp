// The file tests and the text-file round trip.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/file_utils.h"
#include "support/temp_folder.h"

namespace quarvel::base {
namespace {

using FileUtils = quarvel::testing::TempFolderTest;

// Checks the file helpers on real files in a temporary folder: size, access tests, raw bytes and
// text files. Size tells a missing file (-1) from an empty file or a folder (both 0), and the
// other tests use this to see whether a file exists.
TEST_F(FileUtils, FileSizeOfTellsSizeFolderOrNothing) {
  EXPECT_EQ(FileSizeOf(Write("five.txt", "12345")), 5);
  EXPECT_EQ(FileSizeOf(Write("empty.txt", "")), 0);
  EXPECT_EQ(FileSizeOf(folder_.string()), 0);
  EXPECT_EQ(FileSizeOf(Path("missing.txt")), -1);
}

// A true answer costs an existing file its content: page.htm is gone afterwards. Ask only about a
// file that is to be written anew.
TEST_F(FileUtils, CanCreateFileLeavesNoFileBehind) {
  const std::string existing = Write("page.htm", "old content");
  EXPECT_TRUE(CanCreateFile(existing));
  EXPECT_EQ(FileSizeOf(existing), -1);
  EXPECT_TRUE(CanCreateFile(Path("new.htm")));
  EXPECT_EQ(FileSizeOf(Path("new.htm")), -1);
  EXPECT_FALSE(CanCreateFile(Path("no-such-folder/x.htm")));
}

TEST_F(FileUtils, CanOpenFileNeedsReadAndWriteAccess) {
  const std::string file = Write("a.htm", "x");
  EXPECT_TRUE(CanOpenFile(file));
  EXPECT_EQ(FileSizeOf(file), 1);
  EXPECT_FALSE(CanOpenFile(Path("missing.htm")));
  EXPECT_FALSE(CanOpenFile(folder_.string()));
  if (::geteuid() != 0) {  // root may write anything
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(CanOpenFile(file));
  }
}

TEST_F(FileUtils, TextFilesGoThroughALineListWithCrLf) {
  SaveTextFile(Path("t.txt"), "one\ntwo\r\nthree");
  EXPECT_EQ(Read("t.txt"), "one\r\ntwo\r\nthree\r\n");
  // A lone carriage return ends a line too, so this text loads as two lines.
  Write("u.txt", "a\rb\n");
  EXPECT_EQ(LoadTextFile(Path("u.txt")), "a\r\nb\r\n");
  EXPECT_THROW(LoadTextFile(Path("missing.txt")), EFileError);
  EXPECT_THROW(SaveTextFile(Path("no-such-folder/t.txt"), "x"), EFileError);
}

// The lists a run keeps (queue, seen list, engine files, filter lists) lose nothing to a NUL
// or a byte-order mark, and a line too long to be an entry is refused, not read whole.
TEST_F(FileUtils, TextLinesLoseNothingToANulOrAByteOrderMark) {
  Write("nul.txt", std::string("http://a/1\r\nhttp://a/2\0http://a/3\r\nhttp://a/4\r\n", 47));
  EXPECT_EQ(LoadTextLines(Path("nul.txt")),
            (std::vector<std::string>{"http://a/1", "http://a/2", "http://a/3", "http://a/4"}));
  Write("bom.txt", "\xEF\xBB\xBFhttp://a/1\r\n\r\nhttp://a/2");
  EXPECT_EQ(LoadTextLines(Path("bom.txt")),
            (std::vector<std::string>{"http://a/1", "", "http://a/2"}));
  EXPECT_EQ(LoadTextFile(Path("bom.txt")), "http://a/1\r\n\r\nhttp://a/2\r\n");
  EXPECT_TRUE(LoadTextLines(Write("empty.txt", "")).empty());
  for (const auto& [file, reason] : {std::pair{folder_.string(), "Is a directory"},
                                     std::pair{Path("missing.txt"), "No such file or directory"}}) {
    try {
      LoadTextLines(file);
      ADD_FAILURE() << file;
    } catch (const EFileError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot read file \"" + file + "\": " + reason);
    }
  }

  Write("long.txt", "first\r\n" + std::string(2 * 1024 * 1024, ',') + "\r\nlast\r\n");
  try {
    LoadTextLines(Path("long.txt"));
    ADD_FAILURE() << "a line of 2 MB was read";
  } catch (const EFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Line 2 of \"" + Path("long.txt") + "\" is longer than 1 MB");
  }
}

TEST_F(FileUtils, ReadFileBytesKeepsEveryByte) {
  // The length is passed because the zero byte would otherwise end the text after "a".
  const std::string bytes("a\0b\r\n\xFF", 6);
  std::string read;
  EXPECT_TRUE(ReadFileBytes(Write("b.bin", bytes), read));
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(ReadFileBytes(Path("missing"), read));
}

TEST(AddBackslash, AppendsTheSeparatorOnce) {
  std::string path = "/tmp/run";
  AddBackslash(path);
  EXPECT_EQ(path, "/tmp/run/");
  AddBackslash(path);
  EXPECT_EQ(path, "/tmp/run/");
  // An empty path stays empty; a separator would turn it into the root folder.
  std::string empty;
  AddBackslash(empty);
  EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace quarvel::base
