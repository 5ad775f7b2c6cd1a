#include <gtest/gtest.h>

#include <variant>

#include "analysis/result_pages.h"
#include "analysis_fixture.h"

namespace quarvel::analysis::testing {
namespace {

TEST(ResultPages, ExtractUrlsFromText) {
  struct Case {
    const char* text;
    const char* urls;
  };
  const Case cases[] = {
      {" www.example.com/ - 12k - \xe7\xbd\x91\xe9\xa1\xb5\xe5\xbf\xab\xe7\x85\xa7",
       "http://www.example.com/\r\n"},
      {"see http://www.example.com/ now\n", "http://www.example.com/\r\nhttp://www.example.com/\r\n"},
      {"last word www.lost.com", ""},
      {"a www.example.com/my page.htm Title\n", "http://www.example.com/mypage.htm\r\n"},
      {"x \"http://a.test/p\" y", "http://a.test/p\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractUrlsFromText(c.text), c.urls) << c.text;
}

TEST(ResultPages, CutAfterPageExtensionAndResultUrlOf) {
  EXPECT_EQ(CutAfterPageExtension("www.example.com/ Welcome"), "www.example.com/");
  EXPECT_EQ(CutAfterPageExtension("www.example.com/my page.htm Title"), "www.example.com/mypage.htm");
  EXPECT_EQ(CutAfterPageExtension("h.test/a b.HTML c"), "h.test/ab.html");
  EXPECT_EQ(CutAfterPageExtension("h.test/x"), "h.test/x");

  EXPECT_EQ(ResultUrlOf("http://www.example.com/dir"), "http://www.example.com/dir/");
  EXPECT_EQ(ResultUrlOf("http://www.example.com"), "http://www.example.com/");
  EXPECT_EQ(ResultUrlOf("http://www.example.com/a.htm"), "http://www.example.com/a.htm");
  EXPECT_EQ(ResultUrlOf("http://www.example.com/"), "http://www.example.com/");
  EXPECT_EQ(ResultUrlOf("http://h.test/q?x"), "http://h.test/q?x");
}

TEST(ResultPages, IsSearchQueryUrl) {
  const std::string address = "http://search.test/";
  EXPECT_TRUE(IsSearchQueryUrl(
      address + "search?q=+contact+OR+email+site:shop.test&btnG=Google+Search", address));
  EXPECT_FALSE(IsSearchQueryUrl(address + "search?q=+contact&btnG=Google+Search", address));
  EXPECT_FALSE(IsSearchQueryUrl("http://other.test/search?q=+a+site:x&btnG=Google+Search", address));
}

class ParseResults : public AnalysisTest {
 protected:
  ParseResults() {
    settings.FollowExternalURL = true;
    fromSearchEngines = true;
    settings.DomainList.Add(".com");
    searchEngineDomains.Add(".engine.com");
  }
};

TEST_F(ParseResults, ResultsAreOfferedAsExternalSitesWithTheDomainCheckOn) {
  const std::string page =
      "<html><p>www.found.com/ - 12k<br>http://www.engine.com/cache?x"
      "<br>www.nodomain.test/ page<br>http://two.com/dir now<p>end";
  TFindings found;
  ParseResultPage(Context(), page, found);
  EXPECT_EQ(Sites(found), (std::vector<std::string>{"http://www.found.com/", "http://two.com/dir/"}));
}

TEST_F(ParseResults, AContactResultOffersTheUrlsOnTheQueriedHostInOrder) {
  std::string page;
  for (int i = 1; i <= 7; ++i) {
    page += "<p>www.shop.com/page" + std::to_string(i) + ".htm Shop<p>www.other.com/x" +
            std::to_string(i) + "<br>";
  }
  TFindings found;
  ParseContactResults(
      page, "http://search.test/search?q=+contact+OR+email+site:Shop.com&btnG=Google+Search",
      found);
  std::vector<std::string> urls;
  for (const TFinding& f : found) urls.push_back(std::get<TContactResult>(f).Url);
  ASSERT_EQ(urls.size(), 7u);
  for (const std::string& url : urls) EXPECT_NE(url.find("shop.com/page"), std::string::npos);
  EXPECT_EQ(urls[0], "http://www.shop.com/page1.htm");
}

}  // namespace
}  // namespace quarvel::analysis::testing
