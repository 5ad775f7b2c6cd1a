#include <gtest/gtest.h>

#include <string>

#include "analysis/page_analysis.h"
#include "analysis/page_title.h"
#include "analysis_fixture.h"
#include "base/codepage.h"

namespace quarvel::analysis::testing {
namespace {

const std::string Chinese = "\xe4\xb8\xad\xe6\x96\x87\xe6\xa0\x87\xe9\xa2\x98";  // 中文标题

std::string InGbk(const std::string& utf8) {
  return base::TCodePageConverter("UTF-8", "GBK").Convert(utf8);
}

TEST(PageTitle, TheHeaderWinsOverThePageAndThePageOverTheGuess) {
  struct Case {
    const char* contentType;
    std::string page;
    const char* charset;
  };
  const Case cases[] = {
      {"text/html; charset=GB2312", "<meta charset=\"utf-8\">", "gb2312"},
      {"text/html", "<meta charset=\"gbk\">", "gbk"},
      {"text/html", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=big5\">",
       "big5"},
      {"text/html;charset='utf-8'", "", "utf-8"},
      {"", "<html><head><title>x</title>", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeclaredCharset(c.contentType, c.page), c.charset) << c.contentType << c.page;
  }
}

TEST(PageTitle, BytesBecomeTheProgramsText) {
  TCharsetConverters converters;
  const std::string gbk = InGbk(Chinese);
  EXPECT_EQ(DecodeTitle(gbk, "gb2312", converters), Chinese);
  EXPECT_EQ(DecodeTitle(gbk, "gbk", converters), Chinese);
  EXPECT_EQ(DecodeTitle(gbk, "", converters), Chinese);  // not UTF-8: read as GB18030
  EXPECT_EQ(DecodeTitle(Chinese, "", converters), Chinese);
  EXPECT_EQ(DecodeTitle(Chinese, "no-such-charset", converters), Chinese);
  EXPECT_EQ(DecodeTitle("Caf\xe9", "iso-8859-1", converters), "Caf\xc3\xa9");
  EXPECT_EQ(DecodeTitle("bad \xff", "utf-8", converters), "bad ?");
  // References are decoded once the text is the program's.
  EXPECT_EQ(DecodeTitle("Guide &mdash; Docs &#8217;s &amp; &bogus;", "utf-8", converters),
            "Guide \u2014 Docs \u2019s & &bogus;");
}

class Titles : public AnalysisTest {};

TEST_F(Titles, EveryAddressOfAPageHasItsTitle) {
  const std::string page = "<html><head><meta charset=\"gbk\"><title> " + InGbk(Chinese) +
                           " </title></head><body>text@example.com</body></html>";
  EXPECT_EQ(AnalysePage(Context(), caches, "http://www.example.com/a.htm", page, true).Title,
            Chinese);
  // The header wins: bytes that are no UTF-8 are not shown as they are.
  const std::string wrong = AnalysePage(Context(), caches, "http://www.example.com/a.htm", page,
                                        true, "text/html; charset=utf-8")
                                .Title;
  EXPECT_NE(wrong, Chinese);
  EXPECT_EQ(base::ValidUtf8(wrong), wrong);
  EXPECT_EQ(AnalysePage(Context(), caches, "http://www.example.com/a.htm",
                        "<title>No address</title>", true)
                .Title,
            "");
}

}  // namespace
}  // namespace quarvel::analysis::testing
