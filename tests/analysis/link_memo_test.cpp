#include <gtest/gtest.h>

#include "analysis/link_memo.h"
#include "analysis/page_analysis.h"
#include "analysis_fixture.h"

namespace quarvel::analysis::testing {
namespace {

class LinkMemo : public AnalysisTest {
 protected:
  LinkMemo() { StartSite("http://www.memo.test/"); }

  std::vector<std::string> Found(const std::string& url, bool extractEmail) {
    return Lines(AnalysePage(Context(), caches, url, Page, extractEmail));
  }
  // The queued links and the addresses of the page, in scan order (the text scan's last).
  static std::vector<std::string> Lines(const TPageFindings& found) {
    std::vector<std::string> lines;
    ForEachFinding(found.Items, [&](const TFinding& f) {
      if (const auto* link = std::get_if<TSiteLink>(&f); link && !link->Url.empty()) {
        lines.push_back(link->Url);
      }
      if (const auto* address = std::get_if<TAddress>(&f)) lines.push_back(address->Address);
    });
    return lines;
  }

  // The relative "x.htm" comes three times, in two kinds of tag, so the memo is met within one
  // page as well as between pages.
  static constexpr const char* Page =
      "<a href=\"x.htm\"><option value=\"x.htm\"><a href=\"mailto:info@example.com\">"
      "<a href=\"../up.htm\"><option value=\"x.htm\">";
};

TEST_F(LinkMemo, LinksMetAgainGiveWhatTheyGaveTheFirstTime) {
  const std::string d = "http://www.memo.test/d/x.htm";
  const std::string e = "http://www.memo.test/e/x.htm";
  const std::string up = "http://www.memo.test/up.htm";
  const std::string mail = "info@example.com";
  struct Case {
    const char* url;
    bool extractEmail;
    // The memo's share of the budget: with a share of 1, every page finds it emptied.
    unsigned threads;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"http://www.memo.test/d/a.htm", true, 1, {d, d, mail, up, d, mail}},
      {"http://www.memo.test/d/b.htm", true, 1, {d, d, mail, up, d, mail}},
      {"http://www.memo.test/d/a.htm", false, 1, {d, d, up, d}},
      {"http://www.memo.test/e/a.htm", true, 1, {e, e, mail, up, e, mail}},
      {"http://www.memo.test/e/a.htm", false, 1, {e, e, up, e}},
      {"http://www.memo.test/d/a.htm", true, TLinkMemo::OutcomeBudget, {d, d, mail, up, d, mail}},
      {"http://www.memo.test/e/a.htm", true, TLinkMemo::OutcomeBudget, {e, e, mail, up, e, mail}},
      {"http://www.memo.test/d/b.htm", false, TLinkMemo::OutcomeBudget, {d, d, up, d}},
  };
  for (const Case& c : cases) {
    caches.LinkMemo.ShareBudgetAmong(c.threads);
    EXPECT_EQ(Found(c.url, c.extractEmail), c.found) << c.url << " " << c.extractEmail;
  }
}

TEST_F(LinkMemo, FindingsOutliveTheMemoTheyCameFrom) {
  const TPageFindings kept =
      AnalysePage(Context(), caches, "http://www.memo.test/d/a.htm", Page, true);
  // The memo is emptied for another site, and again whenever it holds its share.
  StartSite("http://www.other.test/");
  caches.LinkMemo.ShareBudgetAmong(TLinkMemo::OutcomeBudget / 10);
  std::string links;
  for (int k = 0; k < 100; ++k) links += "<a href=\"p" + std::to_string(k) + ".htm\">";
  for (int k = 0; k < 20; ++k) {
    AnalysePage(Context(), caches, "http://www.other.test/" + std::to_string(k) + "/", links, true);
  }
  const std::string d = "http://www.memo.test/d/x.htm";
  const std::string mail = "info@example.com";
  EXPECT_EQ(Lines(kept), (std::vector<std::string>{d, d, mail, "http://www.memo.test/up.htm", d,
                                                   mail}));
}

// The findings hold what they give: the worker's caches may go before them.
TEST_F(LinkMemo, FindingsOutliveTheCachesTheyCameFrom) {
  TPageFindings kept;
  {
    TAnalysisCaches worker;
    kept = AnalysePage(Context(), worker, "http://www.memo.test/d/a.htm", Page, true);
  }
  const std::string d = "http://www.memo.test/d/x.htm";
  const std::string mail = "info@example.com";
  EXPECT_EQ(Lines(kept), (std::vector<std::string>{d, d, mail, "http://www.memo.test/up.htm", d,
                                                   mail}));
}

}  // namespace
}  // namespace quarvel::analysis::testing
