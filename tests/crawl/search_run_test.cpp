// The start of a search run through the scripted client: the queries of every keyword and
// engine in order, the first and up to MaxThreads - 1 more at once, the rest as slots free up;
// and the refusal when no engine is enabled.

#include <algorithm>

#include "engine_fixture.h"
#include "settings/search_engines_form.h"

namespace quarvel::crawl::testing {
namespace {

class SearchRunTest : public EngineTest {
 protected:
  SearchRunTest() { form.SetSearchEngines(engines); }
  void StartSearch(const std::string& keywords, const TValues& more = {}) {
    TValues values{{"optSearchEngines", "1"},
                   {"memKeywords", keywords},
                   {"cboSaveFolder", Folder()},
                   {"memDomainList", ".com\\n.org"},
                   {"txtMaximumThreads", "3"}};
    values.insert(values.end(), more.begin(), more.end());
    Start(values);
  }

  settings::TSearchEnginesForm engines{services};
};

TEST_F(SearchRunTest, TwoKeywordsAndThreeEnginesGiveSixQueriesThreeAtOnce) {
  engines.UseEngines({{"A", "http://a.test/s?q={SEARCH_KEYWORD}", true},
                      {"Off", "http://off.test/s?q={SEARCH_KEYWORD}", false},
                      {"B", "http://www.b.test/find?k={SEARCH_KEYWORD}&n=10", true},
                      {"C", "http://c.test/{SEARCH_KEYWORD}/", true}});
  http.Serve("http://a.test/s?q=red+shoes", "<p>www.shop.com/ - 12k - 网页快照</p>");
  StartSearch("red shoes\\nhats");

  const std::vector<std::string> queries = {
      "http://a.test/s?q=red+shoes", "http://www.b.test/find?k=red+shoes&n=10",
      "http://c.test/red+shoes/",    "http://a.test/s?q=hats",
      "http://www.b.test/find?k=hats&n=10", "http://c.test/hats/"};
  EXPECT_EQ(http.Requested(), std::vector<std::string>(queries.begin(), queries.begin() + 3));
  EXPECT_EQ(state.DownloadSession.MainURL, queries[0]);
  EXPECT_EQ(log, http.Requested()) << "the first query, and the others as they start";
  EXPECT_EQ(state.SearchEngineDomains.ToVector(),
            (std::vector<std::string>{".a.test", ".off.test", ".b.test", ".c.test"}));
  EXPECT_TRUE(state.Settings->ProcessOnlyFirstHTMLPage);

  http.FinishRequests(1);
  ASSERT_GE(http.Requested().size(), 4u);
  EXPECT_EQ(http.Requested()[3], queries[3]);
  http.RunUntilIdle();
  ASSERT_GE(http.Requested().size(), 6u);
  EXPECT_EQ(std::vector<std::string>(http.Requested().begin(), http.Requested().begin() + 6),
            queries);
  // The one result became an external site, and the run went on to it.
  EXPECT_EQ(emailLog, std::vector<std::string>{"http://www.shop.com/"});
  EXPECT_NE(std::find(http.Requested().begin(), http.Requested().end(), "http://www.shop.com/"),
            http.Requested().end());
}

TEST_F(SearchRunTest, NoEnabledEngineRefusesTheRun) {
  engines.UseEngines({{"Off", "http://off.test/s?q={SEARCH_KEYWORD}", false},
                      {"NoPlaceholder", "http://none.test/", true}});
  StartSearch("shoes");
  EXPECT_EQ(services.Messages,
            std::vector<std::string>{
                "未在搜索引擎列表对话框中选择搜索引擎!!\r请至少选择一个搜索引擎然后重试"});
  EXPECT_TRUE(http.Requested().empty());
  EXPECT_FALSE(engine.RunInProgress());
}

}  // namespace
}  // namespace quarvel::crawl::testing
