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
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractUrlsFromText(c.text, false), c.urls) << c.text;
    EXPECT_EQ(ExtractUrlsFromText(c.text, true), c.urls) << c.text;
  }
}

// Reaching HTTPS sites adds a third pass for "https://" after the two of plain text; without
// it an https:// result is found only through its "www.".
TEST(ResultPages, HttpsResultsAreAThirdPassWhenHttpsSitesAreReached) {
  struct Case {
    const char* text;
    const char* plain;
    const char* withHttps;
  };
  const Case cases[] = {
      {"1 https://name.example/shoes - shop\n", "",
       "https://name.example/shoes\r\n"},
      {"2 https://www.name.example/ x\n", "http://www.name.example/\r\n",
       "http://www.name.example/\r\nhttps://www.name.example/\r\n"},
      {"3 https://a.example/my page.htm T http://b.example/ .\n", "http://b.example/\r\n",
       "http://b.example/\r\nhttps://a.example/mypage.htm\r\n"},
      {"4 HTTPS://upper.example/ x\n", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractUrlsFromText(c.text, false), c.plain) << c.text;
    EXPECT_EQ(ExtractUrlsFromText(c.text, true), c.withHttps) << c.text;
  }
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

// An https:// result is taken in its http:// form, its host remembered as one fetched over TLS,
// and read like a plain one; with HTTPS sites not reached the page reads as it always did.
TEST_F(ParseResults, HttpsResultsBecomeSitesWhenHttpsSitesAreReached) {
  const std::string page =
      "<html><p>https://secure.com/shop - 12k<br>https://www.found.com/<br>"
      "http://plain.com/ page<p>end";
  for (const bool reach : {false, true}) {
    settings.HttpsReach = reach;
    TFindings found;
    ParseResultPage(Context(), page, found);
    std::vector<std::string> tlsHosts;
    for (const TFinding& f : found) {
      if (const auto* host = std::get_if<TTlsHost>(&f)) tlsHosts.push_back(host->Host);
    }
    if (reach) {
      // A result with "www." is found by two passes, as one with "http://www." is; the run
      // keeps each site once.
      EXPECT_EQ(Sites(found), (std::vector<std::string>{"http://www.found.com/", "http://plain.com/",
                                                        "http://secure.com/shop/",
                                                        "http://www.found.com/"}));
      EXPECT_EQ(tlsHosts, (std::vector<std::string>{"secure.com", "www.found.com"}));
    } else {
      EXPECT_EQ(Sites(found), (std::vector<std::string>{"http://www.found.com/", "http://plain.com/"}));
      EXPECT_TRUE(tlsHosts.empty());
    }
  }

  settings.HttpsReach = true;
  TFindings contact;
  ParseContactResults(Context(),
                      "<p>https://shop.com/contact Shop<p>https://other.com/shop.com<br>",
                      "http://search.test/search?q=+contact+OR+email+site:shop.com&btnG=Google+Search",
                      contact);
  std::vector<std::string> urls;
  for (const TFinding& f : contact) {
    if (const auto* result = std::get_if<TContactResult>(&f)) urls.push_back(result->Url);
  }
  EXPECT_EQ(urls, (std::vector<std::string>{"http://shop.com/contact/", "http://other.com/shop.com"}));
}

TEST_F(ParseResults, AContactResultOffersTheUrlsOnTheQueriedHostInOrder) {
  std::string page;
  for (int i = 1; i <= 7; ++i) {
    page += "<p>www.shop.com/page" + std::to_string(i) + ".htm Shop<p>www.other.com/x" +
            std::to_string(i) + "<br>";
  }
  TFindings found;
  ParseContactResults(
      Context(), page, "http://search.test/search?q=+contact+OR+email+site:Shop.com&btnG=Google+Search",
      found);
  std::vector<std::string> urls;
  for (const TFinding& f : found) urls.push_back(std::get<TContactResult>(f).Url);
  ASSERT_EQ(urls.size(), 7u);
  for (const std::string& url : urls) EXPECT_NE(url.find("shop.com/page"), std::string::npos);
  EXPECT_EQ(urls[0], "http://www.shop.com/page1.htm");
}

}  // namespace
}  // namespace quarvel::analysis::testing
