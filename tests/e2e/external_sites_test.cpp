// Runs that leave the start site: external sites site by site and one page per site, the
// first-address rule, sites that cannot be reached.

#include <algorithm>

#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

// Crawls small local sites and checks what happens once links lead off the start site: the order
// of visits, the batches in the email file, who receives the password, and when a site is left
// early or only listed. The fixture builds the sites and the option values; a test adds its own
// options, runs to the end and compares the files, the form's controls and the requests the
// servers recorded. Target sites must be added before the start site, whose page embeds their root
// addresses. Addresses are named after page and site, so an entry in the result shows which page
// was read.
class ExternalSitesTest : public RunTest {
 protected:
  // A start site linking to the given sites, each a site of two pages with one address each.
  TSite& StartSite(const std::vector<TSite*>& targets, const std::string& extra = {}) {
    TSite& start = AddSite("start");
    std::string links = "<a href=\"local.html\">local</a> home@start.com " + extra;
    // The order of the targets becomes the order of the links, which the expected batches of the
    // site-by-site tests follow.
    for (const TSite* target : targets) links += " <a href=\"" + target->Root() + "\">x</a>";
    start.Page("index.html", links);
    start.Page("local.html", "local@start.com");
    return start;
  }
  TSite& TwoPageSite(const std::string& name) {
    TSite& site = AddSite(name);
    // Only the index page links to more.html, so index@ comes before more@ whatever the thread
    // count, and a missing more@ shows that the crawl stopped at the first page.
    site.Page("index.html", "<a href=\"more.html\">more</a> index@" + name + ".com");
    site.Page("more.html", "more@" + name + ".com");
    return site;
  }
  // Follow external sites with a depth of their own ("我将会选择深度", whole site).
  TValues SiteBySite(const std::string& url, int threads) const {
    TValues values = SiteRun(url, threads, RunFolder());
    values.insert(values.end(), {{"chkFollowExternalURL", "1"},
                                 {"cboSpideringMode_ExternalSite", "1"},
                                 {"optSearchDepth_ExternalURL", "1"},
                                 {"txtSearchDepth_ExternalURL", "0"}});
    return values;
  }
};

TEST_F(ExternalSitesTest, ExternalSitesAreCrawledOneAfterTheOtherWithABatchEach) {
  TSite& b = TwoPageSite("bravo");
  TSite& c = TwoPageSite("charlie");
  TSite& start = StartSite({&b, &c});
  StartAndFinish(SiteBySite(start.Root(), 1));

  // An empty entry is the blank line that closes a batch, so three sites with two addresses each
  // give three closed batches.
  EXPECT_EQ(EmailFile(), Lines({"home@start.com", "local@start.com", "",  //
                                "index@bravo.com", "more@bravo.com", "",  //
                                "index@charlie.com", "more@charlie.com", ""}));
  EXPECT_EQ(State().TotalPagesRead, 6);
  EXPECT_EQ(main->ListView_Email.Count(), 6u);
  EXPECT_EQ(State().ExternalUrlCount, 0);
  EXPECT_EQ(UrlLog(), std::vector<std::string>{"提取已完成!"});
}

TEST_F(ExternalSitesTest, ServerCredentialsGoToTheStartSiteOnly) {
  TSite& b = TwoPageSite("bravo");
  TSite& start = StartSite({&b});
  TValues values = SiteBySite(start.Root(), 2);
  values.insert(values.end(), {{"txtUserName", "spider"}, {"txtPassword", "s3cret"}});
  StartAndFinish(values);

  // The count, two pages on each of two sites, proves both were crawled; the loops below would
  // pass without checking anything if no request had been made.
  ASSERT_EQ(State().TotalPagesRead, 4);
  for (const auto& request : start.Server.Requests()) {
    EXPECT_TRUE(request.HasHeader("Authorization")) << request.Target;
  }
  ASSERT_FALSE(b.Server.Requests().empty());
  for (const auto& request : b.Server.Requests()) {
    EXPECT_FALSE(request.HasHeader("Authorization")) << request.Target;
  }
}

TEST_F(ExternalSitesTest, OnePagePerSiteFetchesEveryWaitingSiteFromOneQueue) {
  std::vector<TSite*> targets;
  // Pointers to earlier sites are kept while later ones are added, so AddSite has to return
  // references that stay valid.
  for (const char* name : {"bravo", "charlie", "delta", "echo"}) targets.push_back(&TwoPageSite(name));
  TSite& start = StartSite(targets);
  TValues values = SiteRun(start.Root(), 3, RunFolder());
  values.insert(values.end(), {{"chkFollowExternalURL", "1"},
                               {"cboSpideringMode_ExternalSite", "1"},
                               {"optProcessFirstPageOnly_ExternalSite", "1"},
                               {"txtProcessMaxPageVisit_External", "1"}});
  StartAndFinish(values);

  // The start site is one batch; the four sites, fetched three at a time, end as another.
  const std::string file = EmailFile();
  const std::string startBatch = Lines({"home@start.com", "local@start.com", ""});
  // This must hold before the file is cut at the same length below: a shorter file fails here
  // instead of making substr throw.
  ASSERT_EQ(file.substr(0, startBatch.size()), startBatch);
  std::vector<std::string> rest;
  std::string line;
  for (char ch : file.substr(startBatch.size())) {
    if (ch == '\n') {
      // Line ends take two characters in this file, so the one before the newline is dropped too;
      // a blank line becomes an empty string.
      rest.push_back(line.substr(0, line.size() - 1));
      line.clear();
    } else {
      line += ch;
    }
  }
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "");
  // Only the closing blank line is removed. A blank line between the sites would stay in the list
  // and fail the comparison, which is how the test proves a single batch.
  rest.pop_back();
  // Three downloads run at once and may finish in any order, so the addresses are compared sorted.
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"index@bravo.com", "index@charlie.com",
                                            "index@delta.com", "index@echo.com"}));
  for (const TSite* site : targets) EXPECT_TRUE(site->Server.RequestsTo("/more.html").empty());
  EXPECT_EQ(State().TotalPagesRead, 6);
}

// The first-address rule on external sites: "立即停止" aborts the site's other downloads at
// once; "在所有活动线程完成后停止" lets them run out, here until the idle check ends one.
class FirstAddressRuleTest : public ExternalSitesTest,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(FirstAddressRuleTest, LeavesTheSiteAtItsFirstAddress) {
  const bool stopAtOnce = GetParam();
  TSite& b = AddSite("bravo");
  // The link order matters with two threads: first.html and the hanging download take both places,
  // so second.html is still waiting when the first address is found.
  b.Page("index.html",
         "<a href=\"first.html\">1</a> <a href=\"/hang?wait=1\">h</a> <a href=\"second.html\">2</a>");
  b.Page("first.html", "first@bravo.com");
  b.Page("second.html", "second@bravo.com");
  TSite& c = TwoPageSite("charlie");
  TSite& start = StartSite({&b, &c});
  TValues values = SiteBySite(start.Root(), 2);
  values.insert(values.end(), {{"chkStopSiteOnFirstEMailFound", "1"},
                               {"cboStopSiteOnFirstEmaiFound", stopAtOnce ? "0" : "1"}});
  Start(values);
  if (!stopAtOnce) {
    // Only the hanging download is left on the site: the idle check must end it.
    ASSERT_TRUE(WaitUntil([&] {
      return main->ClientList.size() == 1 &&
             main->ClientList.front()->URL == b.Url("/hang?wait=1") && State().EmailCount == 3;
    }));
    // The clock is moved by hand, so no real minute passes. The wait above has to come first, or
    // the jump could also hit downloads that are meant to finish.
    services.AdvanceClock(std::chrono::seconds(61));
    Engine().Timer_CheckRequestStatusTimer();
  }
  WaitForEnd();

  // The start site still delivers both of its addresses, while bravo and charlie end after one:
  // the rule applies to the external sites only.
  EXPECT_EQ(EmailFile(), Lines({"home@start.com", "local@start.com", "",  //
                                "first@bravo.com", "",                    //
                                "index@charlie.com", ""}));
  EXPECT_TRUE(b.Server.RequestsTo("/second.html").empty());
  EXPECT_TRUE(c.Server.RequestsTo("/more.html").empty());
}

INSTANTIATE_TEST_SUITE_P(BothModes, FirstAddressRuleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "StopAtOnce" : "StopAfterActive"; });

TEST_F(ExternalSitesTest, ExternalUrlsAreCollectedInUrlTxtWithoutVisitingThem) {
  TSite& b = TwoPageSite("bravo");
  TSite& c = TwoPageSite("charlie");
  TSite& start = AddSite("start");
  // One link goes to an inner page and one to a root, so the saved list shows whether full URLs or
  // only base URLs were kept.
  start.Page("index.html", "<a href=\"" + b.Url("/more.html") + "\">b</a> <a href=\"" +
                               c.Root() + "\">c</a> home@start.com");
  TValues values = SiteRun(start.Root(), 1, RunFolder());
  // Full URLs: the intelligent mode would make the run keep base URLs only.
  values.insert(values.end(), {{"cboSpideringMode_ExternalSite", "1"},
                               {"chkSaveExternalURLList", "1"},
                               {"cboSaveExternalURLListType", "1"}});
  StartAndFinish(values);

  EXPECT_EQ(ReadFile(State().DownloadSession.SaveInFolder + "URL.txt"),
            Lines({b.Url("/more.html"), c.Root(), ""}));
  EXPECT_EQ(EmailFile(), Lines({"home@start.com", ""}));
  EXPECT_EQ(main->txtURLFound_LastBox.Text(), "2");
  EXPECT_TRUE(b.Server.RequestsTo("/more.html").empty());
  EXPECT_TRUE(c.Server.RequestsTo("/").empty());
}

TEST_F(ExternalSitesTest, SitesThatCannotBeReachedGoToTheInactiveSiteList) {
  TSite& b = TwoPageSite("bravo");
  const std::string refused = b.Server.RefusedUrl();
  // The refused link stands before the one to bravo, so bravo's addresses in the result show that
  // the run goes on after a failed site.
  TSite& start = StartSite({&b}, "<a href=\"" + refused + "\">gone</a>");
  StartAndFinish(SiteBySite(start.Root(), 2));

  std::string root = refused.substr(0, refused.find('/', 7) + 1);
  EXPECT_EQ(main->ListBox_InactiveSites.Items(), std::vector<std::string>{root});
  EXPECT_EQ(EmailFile(), Lines({"home@start.com", "local@start.com", "",  //
                                "index@bravo.com", "more@bravo.com", ""}));
  EXPECT_TRUE(main->btnSaveData.Enabled());
}

}  // namespace
}  // namespace quarvel::e2e
