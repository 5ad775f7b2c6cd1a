// TStringFileStream: lines split at every control character, big lines across refills,
// batched writes, and the end-of-file and progress figures; list lines as they stand, the
// byte-order mark and the refusal of a line over the bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/string_file_stream.h"
#include "support/temp_folder.h"

namespace quarvel::base {
namespace {

using StringFileStream = quarvel::testing::TempFolderTest;

// Checks reading and writing of line files through a buffered stream. Reading loops until Eof(),
// and a run of control characters counts as one line end however the chunks cut it. ReadLines()
// drops an empty line because a file holding only line ends is not at its end at first, yet has no
// line to give. Writing collects lines until more than FlushLimit bytes are pending or the stream
// is destroyed.
std::vector<std::string> ReadLines(TStringFileStream& stream) {
  std::vector<std::string> lines;
  while (!stream.Eof()) {
    std::string line;
    stream.ReadLine(line);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST_F(StringFileStream, SplitsAtEveryRunOfControlCharacters) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\n\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"last line without end", {"last line without end"}},
      {"x\ty\x01z", {"x", "y", "z"}},
      {"\r\n\r\nfirst", {"first"}},
      {"\xE4\xB8\xAD\xE6\x96\x87 a@b.cn\n", {"\xE4\xB8\xAD\xE6\x96\x87 a@b.cn"}},
      {"\r\n", {}},
  };
  for (const auto& c : cases) {
    TStringFileStream stream(Write("in.txt", c.bytes), TFileMode::OpenRead);
    EXPECT_EQ(ReadLines(stream), c.lines) << c.bytes;
    // Holds for the file with nothing but a line end as well, where no line came back.
    EXPECT_EQ(stream.PercentDone(), 100);
  }
}

TEST_F(StringFileStream, NeverReturnsAnEmptyLineBeforeTheEnd) {
  TStringFileStream stream(Write("in.txt", "\na\n\n\nb\n\n"), TFileMode::OpenRead);
  std::string line;
  stream.ReadLine(line);
  EXPECT_EQ(line, "a");
  stream.ReadLine(line);
  EXPECT_EQ(line, "b");
  // The line ends after "b" are consumed together with it, so the end is known without another
  // read.
  EXPECT_TRUE(stream.Eof());
  stream.ReadLine(line);
  EXPECT_EQ(line, "");
  // Counts the lines returned, not the line ends passed, and the empty read at the end adds
  // nothing.
  EXPECT_EQ(stream.LineNo(), 2);
}

TEST_F(StringFileStream, EmptyFileIsAtItsEndAtOnce) {
  TStringFileStream stream(Write("empty.txt", ""), TFileMode::OpenRead);
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.PercentDone(), 100);
  std::string line = "x";
  stream.ReadLine(line);
  EXPECT_EQ(line, "");
}

TEST_F(StringFileStream, ReturnsALineLongerThanTheReadChunkWhole) {
  const std::string longLine(2'500'000, 'x');
  const std::string path = Write("big.txt", "first\r\n" + longLine + "\r\nlast");
  TStringFileStream stream(path, TFileMode::OpenRead);
  // The long line only tests refilling while it exceeds the chunk: 2,500,000 bytes need at least
  // three reads of 1,024,000.
  ASSERT_EQ(stream.ReadChunk, 1024000);
  std::string line;
  stream.ReadLine(line);
  EXPECT_EQ(line, "first");
  // Progress follows the lines handed out, not the bytes read ahead: 7 of 2,500,013 bytes round
  // down to 0.
  EXPECT_EQ(stream.PercentDone(), 0);
  stream.ReadLine(line);
  EXPECT_EQ(line.size(), longLine.size());
  EXPECT_EQ(line, longLine);
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(7 + longLine.size() + 2));
  stream.ReadLine(line);
  EXPECT_EQ(line, "last");
  EXPECT_TRUE(stream.Eof());
}

TEST_F(StringFileStream, SmallChunksGiveTheSameLinesAndProgress) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 500; ++i) {
    expected.push_back("line" + std::to_string(i) + "@example.com");
    // Both endings have two control characters, so a chunk of one byte always puts a refill
    // between them.
    text += expected.back() + (i % 3 ? "\r\n" : "\n\t");
  }
  for (int chunk : {1, 2, 3, 7, 64}) {
    TStringFileStream stream(Write("in.txt", text), TFileMode::OpenRead);
    stream.ReadChunk = chunk;
    int lastPercent = 0;
    std::vector<std::string> lines;
    while (!stream.Eof()) {
      std::string line;
      stream.ReadLine(line);
      EXPECT_GE(stream.PercentDone(), lastPercent);
      lastPercent = stream.PercentDone();
      // Empty lines are kept here, so a refill inside a line end that produced one would show up
      // in the comparison.
      lines.push_back(line);
    }
    EXPECT_EQ(lines, expected) << "chunk " << chunk;
    EXPECT_EQ(lastPercent, 100);
  }
}

std::vector<std::string> ReadListLines(TStringFileStream& stream) {
  std::vector<std::string> lines;
  for (std::string line; stream.ReadListLine(line);) lines.push_back(line);
  return lines;
}

TEST_F(StringFileStream, ListLinesEndAtCrLfCrLfOrNulAndKeepEmptyLinesAndTabs) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\rb\nc\r\r\nd", {"a", "b", "c", "", "d"}},
      {std::string("a\0b\r\nc\0", 7), {"a", "b", "c"}},
      {std::string("\0\0x", 3), {"", "", "x"}},
      {"x\ty\x01z", {"x\ty\x01z"}},
      {"\r\n", {""}},
      {"", {}},
      {"\xEF\xBB\xBFhttp://a/\r\nhttp://b/", {"http://a/", "http://b/"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBBx", {"\xEF\xBBx"}},
      {"a\r\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
  };
  for (const auto& c : cases) {
    for (int chunk : {1, 2, 64}) {
      TStringFileStream stream(Write("in.txt", c.bytes), TFileMode::OpenRead);
      stream.ReadChunk = chunk;
      EXPECT_EQ(ReadListLines(stream), c.lines) << ::testing::PrintToString(c.bytes) << chunk;
      EXPECT_TRUE(stream.Eof());
    }
  }
}

TEST_F(StringFileStream, AByteOrderMarkIsNoPartOfTheFirstLine) {
  for (int chunk : {1, 2, 64}) {
    TStringFileStream stream(Write("in.txt", "\xEF\xBB\xBFhttp://a/\r\nhttp://b/\r\n"),
                             TFileMode::OpenRead);
    stream.ReadChunk = chunk;
    EXPECT_EQ(ReadLines(stream), (std::vector<std::string>{"http://a/", "http://b/"})) << chunk;
  }
}

TEST_F(StringFileStream, ALineOverTheBoundIsRefusedWithItsLineNumber) {
  struct Case {
    std::string bytes;
    std::string line;  // the number the message gives
  };
  const std::string tooLong(2000, 'x');
  const Case cases[] = {
      {tooLong, "Line 1 "},
      {"short\r\n\r\n" + tooLong + "\r\n", "Line 3 "},
      {"a\rb\nc\r\n" + tooLong, "Line 4 "},
      {std::string("a\0\tb\n", 5) + tooLong, "Line 3 "},
  };
  for (const auto& c : cases) {
    for (const bool list : {true, false}) {
      TStringFileStream stream(Write("in.txt", c.bytes), TFileMode::OpenRead);
      stream.ReadChunk = 16;
      stream.MaxLineLength = 100;
      try {
        if (list) {
          ReadListLines(stream);
        } else {
          ReadLines(stream);
        }
        ADD_FAILURE() << "no refusal of " << c.line;
      } catch (const ELineTooLong& error) {
        EXPECT_EQ(std::string(error.what()),
                  c.line + "of \"" + Path("in.txt") + "\" is longer than 100 bytes");
        // The line was not read whole before it was refused.
        EXPECT_LT(stream.Position(), 200) << c.line;
      }
    }
  }
  // A line as long as the bound is read, and the bound in megabytes is said so.
  TStringFileStream stream(Write("in.txt", std::string(100, 'y') + "\r\n"), TFileMode::OpenRead);
  stream.MaxLineLength = 100;
  EXPECT_EQ(ReadListLines(stream), std::vector<std::string>{std::string(100, 'y')});
  TStringFileStream big(Write("big.txt", std::string(MaxListLineLength + 1, 'z')),
                        TFileMode::OpenRead);
  big.MaxLineLength = MaxListLineLength;
  EXPECT_THROW(
      {
        try {
          ReadListLines(big);
        } catch (const ELineTooLong& error) {
          EXPECT_NE(std::string(error.what()).find("is longer than 1 MB"), std::string::npos);
          throw;
        }
      },
      ELineTooLong);
}

TEST_F(StringFileStream, WritesLinesWithCrLfInBatchesAndOnDestruction) {
  const std::string path = Path("out.txt");
  {
    TStringFileStream out(path, TFileMode::Create);
    out.FlushLimit = 10;
    out.WriteLine("12345");
    out.WriteLine("67890");
    // Only the text counts towards the limit, not the line ends: 5 + 5 = 10 stays pending, and the
    // "x" makes 11 and writes all three lines.
    EXPECT_EQ(FileSizeOf(path), 0);  // 10 pending bytes are not more than the limit
    out.WriteLine("x");
    EXPECT_EQ(Read("out.txt"), "12345\r\n67890\r\nx\r\n");
    // Below the limit again, so this line reaches the file only when the block destroys the
    // stream.
    out.WriteLine("tail");
  }
  EXPECT_EQ(Read("out.txt"), "12345\r\n67890\r\nx\r\ntail\r\n");
}

TEST_F(StringFileStream, ReportsFilesItCannotOpen) {
  EXPECT_THROW(TStringFileStream(Path("missing.txt"), TFileMode::OpenRead), EFileError);
  EXPECT_THROW(TStringFileStream(Path("no-folder/out.txt"), TFileMode::Create), EFileError);
  TStringFileStream readOnly(Write("r.txt", "a"), TFileMode::OpenRead);
  // Writing a line only buffers it, so a stream opened for reading reports the error at Flush().
  readOnly.WriteLine("b");
  EXPECT_THROW(readOnly.Flush(), EFileError);
}

TEST_F(StringFileStream, CreateEmptiesAnExistingFile) {
  const std::string path = Write("old.txt", "old\r\nlines\r\n");
  { TStringFileStream out(path, TFileMode::Create); }
  EXPECT_EQ(FileSizeOf(path), 0);
}

}  // namespace
}  // namespace quarvel::base
