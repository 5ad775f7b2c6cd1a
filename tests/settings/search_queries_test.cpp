// Keywords become query URLs: all engines for the first keyword, then all for the next; the
// engines' own domains are listed once each.

#include "settings/search_queries.h"

#include <gtest/gtest.h>

namespace quarvel::settings {
namespace {

using TUrls = std::vector<std::string>;

// The placeholder stands at the end of a query, inside a path and before a further parameter, so
// text after it must survive the replacement.
const std::vector<TSearchEngine> ThreeEngines = {
    {"One", "http://www.one.test/s?q={SEARCH_KEYWORD}", true},
    {"Two", "http://two.test/find/{SEARCH_KEYWORD}/", true},
    {"Three", "http://search.three.test/?k={SEARCH_KEYWORD}&n=10", true},
};

// The blank keyword is dropped and "blue" is trimmed, which leaves three keywords for three
// engines and so nine URLs.
TEST(ExpandSearchUrlsTest, EveryEngineForTheFirstKeywordThenForTheNext) {
  EXPECT_EQ(ExpandSearchURLs(ThreeEngines, {"red shoes", "  blue  ", "", "hat"}).Urls,
            (TUrls{"http://www.one.test/s?q=red+shoes", "http://two.test/find/red+shoes/",
                   "http://search.three.test/?k=red+shoes&n=10",
                   "http://www.one.test/s?q=blue", "http://two.test/find/blue/",
                   "http://search.three.test/?k=blue&n=10", "http://www.one.test/s?q=hat",
                   "http://two.test/find/hat/", "http://search.three.test/?k=hat&n=10"}));
}

// A template qualifies by having the placeholder in exact case at least once. After that,
// occurrences in other case are replaced too, which is why Twice gets both values and Lower gives
// no URL.
TEST(ExpandSearchUrlsTest, OnlyEnabledHttpTemplatesWithThePlaceholderInItsOwnCase) {
  const std::vector<TSearchEngine> engines = {
      {"Off", "http://off.test/?q={SEARCH_KEYWORD}", false},
      {"Lower", "http://lower.test/?q={search_keyword}", true},
      {"Twice", "http://twice.test/?q={SEARCH_KEYWORD}&again={Search_Keyword}", true},
      {"None", "http://none.test/", true},
      {"Secure", "https://secure.test/?q={SEARCH_KEYWORD}", true},
      {"Caps", "HTTP://CAPS.TEST/?q={SEARCH_KEYWORD}", true},
  };
  EXPECT_EQ(ExpandSearchURLs(engines, {"x"}).Urls,
            (TUrls{"http://twice.test/?q=x&again=x", "HTTP://CAPS.TEST/?q=x"}));
}

// Trimming starts with the second keyword: here each outer blank turns into a plus, whereas "
// blue  " above lost its blanks.
TEST(ExpandSearchUrlsTest, TheFirstLineIsTakenUntrimmed) {
  EXPECT_EQ(ExpandSearchURLs({ThreeEngines[0]}, {" a b "}).Urls,
            (TUrls{"http://www.one.test/s?q=+a+b+"}));
}

// Letters, digits and - . _ ~ stay as they are. Each of the two Chinese characters is three UTF-8
// bytes, hence six escapes.
TEST(QueryKeywordTest, BlanksBecomePlusAndOtherBytesArePercentEncodedAsUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"red shoes", "red+shoes"},
      {"a-b.c_d~e", "a-b.c_d~e"},
      {"c++ & more", "c%2B%2B+%26+more"},
      {"鞋子", "%E9%9E%8B%E5%AD%90"},
      {"price: 5%", "price%3A+5%25"},
      {"a/b?c=d#e", "a%2Fb%3Fc%3Dd%23e"},
  };
  for (const auto& [keyword, encoded] : cases) EXPECT_EQ(QueryKeyword(keyword), encoded) << keyword;
}

TEST(ExpandSearchUrlsTest, EngineDomainsOfEveryRowOnceAndNoSharedSecondLevels) {
  const std::vector<TSearchEngine> engines = {
      {"Web", "http://www.Engine.com/search?q={SEARCH_KEYWORD}", true},
      {"News", "http://news.engine.com/?q={SEARCH_KEYWORD}", false},
      {"Local", "http://search.engine.co.uk/?q={SEARCH_KEYWORD}", true},
      {"Shared", "http://search.engine.com.tr/?q={SEARCH_KEYWORD}", true},
      {"NoDots", "http://localhost/?q={SEARCH_KEYWORD}", true},
  };
  EXPECT_EQ(ExpandSearchURLs(engines, {"x"}).EngineDomains,
            (TUrls{".engine.com", ".search.engine.co.uk"}));
}

}  // namespace
}  // namespace quarvel::settings
