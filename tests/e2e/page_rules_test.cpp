// What happens to a page once it has arrived: the page-text filter in both modes and the
// 150 KB cap.

#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

class PageTextFilterTest : public RunTest, public ::testing::WithParamInterface<bool> {};

// A page that fails the filter still gives its links, never its addresses.
TEST_P(PageTextFilterTest, OnlyPagesThatPassGiveAddresses) {
  const bool matchAny = GetParam();
  TSite& site = AddSite("filter");
  site.Page("index.html", "alpha beta <a href=\"p1.html\">1</a> <a href=\"p2.html\">2</a> x.x@filter.com");
  site.Page("p1.html", "only Alpha here y.y@filter.com");
  site.Page("p2.html", "nothing <a href=\"p3.html\">3</a> z.z@filter.com");
  site.Page("p3.html", "BETA and alpha w.w@filter.com");
  TValues values = SiteRun(site.Root(), 1, RunFolder());
  values.insert(values.end(), {{"chkFileMustContain", "1"},
                               {"memContainingText", "alpha\\nbeta"},
                               {"RadioGroup_TextFilter_Condition", matchAny ? "0" : "1"}});
  StartAndFinish(values);

  EXPECT_EQ(EmailFile(), matchAny ? Lines({"x.x@filter.com", "y.y@filter.com", "w.w@filter.com", ""})
                                  : Lines({"x.x@filter.com", "w.w@filter.com", ""}));
  EXPECT_EQ(State().TotalPagesRead, 4);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PageTextFilterTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AnyLine" : "AllLines"; });

TEST_F(RunTest, PageOverTheSizeCapIsAnalysedFirstAndDiscardedWhileUrlsWait) {
  const std::string filler = "<!-- " + std::string(160 * 1024, 'f') + " -->";
  TSite& site = AddSite("big");
  site.Page("index.html",
            "<a href=\"big2.html\">b</a> <a href=\"small.html\">s</a> first@big.com " + filler);
  site.Page("big2.html", "second@big.com " + filler);
  site.Page("small.html", "small@big.com");
  StartAndFinish(SiteRun(site.Root(), 1, RunFolder()));

  EXPECT_EQ(EmailFile(), Lines({"first@big.com", "small@big.com", ""}));
  EXPECT_EQ(State().TotalPagesRead, 3);
  // Downloads stop at the cap instead of reading the whole document.
  EXPECT_LT(State().TotalBytesReceived, 2 * 160 * 1024 + 1000);
}

}  // namespace
}  // namespace quarvel::e2e
