// Code-page conversion of the files the program exchanges with Windows installations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/codepage.h"
#include "base/file_utils.h"
#include "base/string_file_stream.h"
#include "support/temp_folder.h"

namespace quarvel::base {
namespace {

// Checks code-page conversion, the choice of the code page for files, and the marking of bytes
// that are not UTF-8. Text in memory is UTF-8, and the file helpers and line streams convert it on
// the way out and back. The chosen code page is shared by the whole process, through
// SetFileCodePage() or an environment variable, so the fixture resets both after each test.
const std::string ChineseUtf8 = "\xE6\x95\xB0\xE6\x8D\xAE";  // 数据
const std::string ChineseGb = "\xCA\xFD\xBE\xDD";

TEST(CodePageConverter, ConvertsBothWaysAndMarksWhatCannotBeConverted) {
  TCodePageConverter toGb("UTF-8", "GB18030");
  TCodePageConverter fromGb("GB18030", "UTF-8");
  EXPECT_EQ(toGb.Convert("a" + ChineseUtf8 + "b"), "a" + ChineseGb + "b");
  EXPECT_EQ(fromGb.Convert("a" + ChineseGb + "b"), "a" + ChineseUtf8 + "b");
  EXPECT_EQ(fromGb.Convert(""), "");

  TCodePageConverter toLatin("UTF-8", "ISO-8859-1");
  // Marks count characters, not bytes: the six bytes of the two Chinese characters give two '?',
  // while the last character exists in Latin-1 and becomes one byte.
  EXPECT_EQ(toLatin.Convert("a" + ChineseUtf8 + "b\xC3\xA4"), "a??b\xE4");
  // A broken byte and a character cut off at the end each become one '?'.
  EXPECT_EQ(toGb.Convert("x\xFFy\xE6\x95"), "x?y?");
  EXPECT_EQ(fromGb.Convert("x\xCA"), "x?");

  TCodePageConverter same("utf8", "UTF-8");
  EXPECT_TRUE(same.IsIdentity());
  // An identity converter passes its input through unchecked, so even a byte that is invalid in
  // UTF-8 survives.
  EXPECT_EQ(same.Convert("\xFF"), "\xFF");
  EXPECT_THROW(TCodePageConverter("UTF-8", "NO-SUCH-CODEPAGE"), ECodePageError);
}

class FileCodePageTest : public quarvel::testing::TempFolderTest {
 protected:
  void TearDown() override {
    // An empty name drops the explicit setting; without this it would carry over into later tests.
    SetFileCodePage("");
    ::unsetenv("QUARVEL_CODEPAGE");
    TempFolderTest::TearDown();
  }
};

TEST_F(FileCodePageTest, ComesFromTheSettingTheEnvironmentOrTheLocale) {
  ::unsetenv("QUARVEL_CODEPAGE");
  const std::string localeDefault = FileCodePage();
  EXPECT_FALSE(localeDefault.empty());
  ::setenv("QUARVEL_CODEPAGE", "GB18030", 1);
  EXPECT_EQ(FileCodePage(), "GB18030");
  EXPECT_FALSE(FileCodePageIsUtf8());
  // An explicit setting wins over the environment, which still names GB18030.
  SetFileCodePage("utf-8");
  EXPECT_TRUE(FileCodePageIsUtf8());
  EXPECT_THROW(SetFileCodePage("NO-SUCH-CODEPAGE"), ECodePageError);
  SetFileCodePage("");
  EXPECT_EQ(FileCodePage(), "GB18030");
}

TEST_F(FileCodePageTest, TextFilesAndLineStreamsAreWrittenAndReadInIt) {
  SetFileCodePage("GB18030");
  SaveTextFile(Path("a.txt"), ChineseUtf8 + "\nx");
  EXPECT_EQ(Read("a.txt"), ChineseGb + "\r\nx\r\n");
  EXPECT_EQ(LoadTextFile(Path("a.txt")), ChineseUtf8 + "\r\nx\r\n");

  {
    // The inner block destroys the stream, which writes the pending line before the file is read.
    TStringFileStream out(Path("list.txt"), TFileMode::Create);
    out.WriteLine("me@" + ChineseUtf8 + ".cn");
  }
  EXPECT_EQ(Read("list.txt"), "me@" + ChineseGb + ".cn\r\n");
  TStringFileStream in(Path("list.txt"), TFileMode::OpenRead);
  std::string line;
  in.ReadLine(line);
  EXPECT_EQ(line, "me@" + ChineseUtf8 + ".cn");

  SetFileCodePage("UTF-8");
  SaveTextFile(Path("b.txt"), ChineseUtf8);
  EXPECT_EQ(Read("b.txt"), ChineseUtf8 + "\r\n");
}

TEST(ValidUtf8Test, KeepsWellFormedTextAndMarksEveryOtherByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain ascii", "plain ascii"},
      {"中文 é \xF0\x9F\x98\x80", "中文 é \xF0\x9F\x98\x80"},  // up to four bytes
      {"\xC1\xAA\xB9\xAB", "????"},                          // GBK bytes of a page
      {"a\xE4\xB8", "a??"},                                     // cut off at the end
      {"\xC0\xAF", "??"},                                       // overlong '/'
      {"\xED\xA0\x80", "???"},                                 // a surrogate
      {"\xF4\x90\x80\x80", "????"},                             // beyond U+10FFFF
      {"\x80x", "?x"},                                          // a lone trail byte
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ValidUtf8(text), expected) << text;
}

}  // namespace
}  // namespace quarvel::base
