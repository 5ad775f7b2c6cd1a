// The engine's own rules, each through the scripted client: the page cap of depth-1 sites, a
// site that yields nothing, the one-page-per-site flush, the page-text filter, the contact
// search, the display limit, the first-address rule and the hidden e-mail log.


#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analysis/local_name.h"
#include "analysis/url_routines.h"

#include "engine_fixture.h"

namespace quarvel::crawl::testing {
namespace {

// An empty string as the last element gives the blank line that closes a batch in EMail.txt.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Compares whole URLs exactly and counts over all runs of the test, since the client's list is not
// reset between them.
std::size_t RequestsOf(const TScriptedHttp& http, const std::string& url) {
  return static_cast<std::size_t>(
      std::count(http.Requested().begin(), http.Requested().end(), url));
}

TEST_F(EngineTest, ASiteOfDepthOneEndsAfterTwoHundredPages) {
  std::string links;
  // The index links 230 pages, all one step away, so the depth alone would allow 231 requests. The
  // cap has to be what ends the site at 201.
  for (int i = 0; i < 230; ++i) {
    links += "<a href=\"p" + std::to_string(i) + ".htm\">x</a>";
    Page("p" + std::to_string(i) + ".htm", "page");
  }
  Page("", links);
  StartSite(Url(""), {{"txtSearchDepth", "1"}});
  http.RunUntilIdle();

  EXPECT_FALSE(engine.RunInProgress());
  EXPECT_EQ(http.Requested().size(), 201u) << "the index and 200 pages, then the site ends";
  EXPECT_EQ(state.TotalPagesRead, 201);
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Stopped}) << "cut by a limit";
}

TEST_F(EngineTest, ASiteThatYieldsNothingAfterAServerHasAnsweredSaysSoAndLeavesNoFolder) {
  Page("", "first run");
  StartSite(Url(""));
  http.RunUntilIdle();
  ASSERT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});

  std::filesystem::remove_all(Folder());
  std::vector<std::string> everLogged;
  engine.Events().LogLine.Connect([&](const std::string& line) { everLogged.push_back(line); });
  StartSite("http://gone.test/");
  http.RunUntilIdle();
  EXPECT_FALSE(engine.RunInProgress());
  EXPECT_TRUE(std::find(everLogged.begin(), everLogged.end(),
                        "连接网站时出现错误: http://gone.test/") != everLogged.end());
  EXPECT_FALSE(std::filesystem::exists(Folder())) << "the empty run folder is removed";
  // The run reached no server: it ends so, and its log keeps the reason after the end.
  EXPECT_EQ(ended, (std::vector<TRunEndReason>{TRunEndReason::Completed, TRunEndReason::NoServer}));
  EXPECT_FALSE(engine.Completed());
  EXPECT_EQ(log, std::vector<std::string>{"连接网站时出现错误: http://gone.test/"});
}

// The same dead host as in the test before, but with no answer from any server earlier: the reason
// is NoServer, and the error is the one line left in the log.
TEST_F(EngineTest, NoServerEverAnsweringEndsTheRunAtOnce) {
  StartSite("http://gone.test/");
  http.RunUntilIdle();
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::NoServer});
  EXPECT_EQ(log, std::vector<std::string>{"连接网站时出现错误: http://gone.test/"});
  EXPECT_FALSE(engine.Completed());
}

// A URL file in one-page-per-site mode: every site gives one page and one address.
TEST_F(EngineTest, OnePagePerSiteRunsWriteTheirAddressesEveryTwentyPages) {
  std::string lines;
  for (int i = 0; i < 45; ++i) {
    const std::string url = "http://s" + std::to_string(i) + ".test/";
    http.Serve(url, "<p>me" + std::to_string(i) + "@s.test</p>");
    lines += url + "\n";
  }
  const std::string file = (temp.Path() / "urls.txt").string();
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the run opens it.
  std::ofstream(file) << lines;
  Start({{"optURLsFromFile", "1"},
         {"txtURLFileName", file},
         {"cboSaveFolder", Folder()},
         {"chkDomainCheck", "0"},
         {"optSaveEMailsLineByLine", "1"},
         {"txtMaximumThreads", "1"},
         {"optGeneralProcessFirstPageOnly", "1"},
         {"txtProcessMaxPageVisit", "1"}});
  // The expected lines of sites from up to but not including to, closed by an empty line. A batch
  // of sites 0 to 19 thus takes 21 lines.
  const auto addresses = [](int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i < to; ++i) lines.push_back("me" + std::to_string(i) + "@s.test");
    lines.push_back("");
    return lines;
  };
  // With one download at a time and one address a site, finished requests equal addresses found.
  // Nineteen leave the file empty and the twentieth writes the first batch.
  http.FinishRequests(19);
  EXPECT_EQ(EmailFile(), "");
  http.FinishRequests(1);
  EXPECT_EQ(EmailFile(), Lines(addresses(0, 20)));
  // Twenty more bring the count to 40 and add a second batch behind the first, which stays as it
  // was.
  http.FinishRequests(20);
  EXPECT_EQ(EmailFile(), Lines(addresses(0, 20)) + Lines(addresses(20, 40)));
  // The last five sites do not fill a batch; the end of the run writes them.
  http.RunUntilIdle();
  EXPECT_EQ(EmailFile(),
            Lines(addresses(0, 20)) + Lines(addresses(20, 40)) + Lines(addresses(40, 45)));
}

TEST_F(EngineTest, PagesThatFailThePageTextFilterGiveTheirLinksButNoAddresses) {
  struct Case {
    const char* mode;  // "0": any line, "1": every line
    std::vector<std::string> found;
  };
  // The index has the word "price", a.htm has both words and b.htm has neither. With any line
  // enough, the index and a.htm pass and give aa and bb; with every line required, only a.htm
  // passes and gives bb. The address cc must not appear in either mode.
  for (const Case& c :
       {Case{"0", {"aa@site.test", "bb@site.test"}}, Case{"1", {"bb@site.test"}}}) {
    SCOPED_TRACE(c.mode);
    Page("", "price <a href=\"a.htm\">a</a> aa@site.test");
    Page("a.htm", "price and stock <a href=\"b.htm\">b</a> bb@site.test");
    Page("b.htm", "nothing here cc@site.test");
    // The rows of the first mode would otherwise be counted with those of the second.
    rows.clear();
    // "Price" is written with a capital while the pages have it in lower case, so the filter has
    // to ignore case.
    StartSite(Url(""), {{"chkFileMustContain", "1"},
                        {"memContainingText", "Price\\nstock"},
                        {"RadioGroup_TextFilter_Condition", c.mode}});
    http.RunUntilIdle();
    std::vector<std::string> found;
    for (const TAddressRow& row : rows) found.push_back(row.Address);
    EXPECT_EQ(found, c.found);
    // The second mode runs on the same client, so its request for b.htm is the second in the list.
    // That page is reachable only through a.htm, and a.htm only through the index, which fails the
    // filter in mode "1".
    EXPECT_EQ(RequestsOf(http, Url("b.htm")), std::string(c.mode) == "0" ? 1u : 2u)
        << "the links of every page are followed";
  }
}

// The intelligent mode on an external site asks the contact search once per host, at the front
// of the queue, and takes up to five of its results on that host.
TEST_F(EngineTest, TheIntelligentModeQueuesOneContactQueryPerHostAndTakesFiveResults) {
  const std::string query =
      "http://search.test/search?q=+contact+OR+email+site:shop.test&btnG=Google+Search";
  std::string results;
  for (int i = 1; i <= 7; ++i) {
    // Results on the site and on a foreign host take turns, so taking five must mean five on the
    // site and not the first five listed.
    results += "<p>www.shop.test/c" + std::to_string(i) + ".htm<p>www.other.test/x<br>";
  }
  http.Serve(query, results);
  Page("", "<a href=\"http://www.shop.test/\">shop</a>");
  http.Serve("http://www.shop.test/", "<p>shop home</p>");
  for (int i = 1; i <= 7; ++i) {
    http.Serve("http://www.shop.test/c" + std::to_string(i) + ".htm",
               "c" + std::to_string(i) + "@shop.test");
  }
  StartSite(Url(""), {{"chkFollowExternalURL", "1"},
                      {"cboSpideringMode_ExternalSite", "0"},
                      {"txtContactSearchAddress", "http://search.test/"}});
  http.RunUntilIdle();

  ASSERT_GE(http.Requested().size(), 3u);
  // Request 0 is the index. The query comes right after the shop's home page, ahead of anything
  // else that could wait.
  EXPECT_EQ(http.Requested()[1], "http://www.shop.test/");
  EXPECT_EQ(http.Requested()[2], query);
  EXPECT_EQ(RequestsOf(http, query), 1u);
  // Seven pages on the host are offered and served, so a missing request comes from the limit and
  // not from a failed page.
  std::size_t results_fetched = 0;
  for (int i = 1; i <= 7; ++i) {
    results_fetched += RequestsOf(http, "http://www.shop.test/c" + std::to_string(i) + ".htm");
  }
  EXPECT_EQ(results_fetched, 5u);
  EXPECT_EQ(RequestsOf(http, "http://www.other.test/x/"), 0u);
}

// Ten pages of 3000 addresses offer 30000. Eight pages give 24000, so the limit of 25000 falls
// inside the ninth and the tenth is not asked for.
TEST_F(EngineTest, OverTheDisplayLimitAddressesAreKeptButNotListedAndWithoutAutoSaveTheRunStops) {
  std::string links;
  for (int p = 0; p < 10; ++p) {
    std::string body;
    // The page number times 10000 keeps the addresses of different pages apart: page 2 runs from
    // u20000 to u22999. Duplicates would be dropped and the sums below would fail.
    for (int a = 0; a < 3000; ++a) body += "u" + std::to_string(p * 10000 + a) + "@big.test ";
    Page("p" + std::to_string(p) + ".htm", body);
    links += "<a href=\"p" + std::to_string(p) + ".htm\">x</a>";
  }
  Page("", links);
  engine.AutoSaveData = false;
  StartSite(Url(""));
  http.RunUntilIdle();

  EXPECT_EQ(rows.size(), 25000u);
  // The warning comes for every further address of the page, until the run stops.
  ASSERT_EQ(services.Messages.size(), static_cast<std::size_t>(state.EmailCount) - 25000);
  EXPECT_EQ(services.Messages[0],
            "!!!---数据显示超出范围---!!!\r\r!!!---自动保存选项已关闭---!!!\r\r"
            "提取操作将会被自动停止!\r\r如果要避免出现这种情况，那么你必须在“查看”菜单中选中“自动保存”"
            "选项");
  EXPECT_EQ(http.Requested().size(), 10u) << "the run stopped at the ninth page";
}

TEST_F(EngineTest, WithTheListHiddenAddressesAreKeptButNotListed) {
  Page("", "<title>T</title>me@site.test");
  // Hiding the list stops the rows alone; the address still reaches EMail.txt and the e-mail log.
  engine.DisplayDataInListPanel = false;
  StartSite(Url(""));
  http.RunUntilIdle();
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(EmailFile(), Lines({"me@site.test", ""}));
  EXPECT_EQ(emailLog, std::vector<std::string>{"Email: me@site.test"});
}

// An external site that gives an address is left: at once, or once its downloads end.
TEST_F(EngineTest, TheFirstAddressRuleLeavesAnExternalSite) {
  // Both modes must end alike here. The second run repeats the first on the same engine, so the
  // rows are cleared while the request list goes on growing.
  for (const char* mode : {"0", "1"}) {
    SCOPED_TRACE(mode);
    Page("", "home@site.test <a href=\"http://ext.test/\">ext</a>");
    http.Serve("http://ext.test/",
               "first@ext.test second@ext.test <a href=\"a.htm\">a</a> <a href=\"b.htm\">b</a>");
    http.Serve("http://ext.test/a.htm", "a@ext.test");
    http.Serve("http://ext.test/b.htm", "b@ext.test");
    rows.clear();
    StartSite(Url(""), {{"chkFollowExternalURL", "1"},
                        {"cboSpideringMode_ExternalSite", "1"},
                        {"optSearchDepth_ExternalURL", "1"},
                        {"txtSearchDepth_ExternalURL", "0"},
                        {"chkStopSiteOnFirstEMailFound", "1"},
                        {"cboStopSiteOnFirstEmaiFound", mode}});
    http.RunUntilIdle();
    std::vector<std::string> found;
    for (const TAddressRow& row : rows) found.push_back(row.Address);
    // The start site is not left; the external site gives the addresses of its first page.
    EXPECT_EQ(found, (std::vector<std::string>{"home@site.test", "first@ext.test",
                                               "second@ext.test"}));
    // Zero over the whole list, so neither mode has fetched a link of the external site.
    EXPECT_EQ(RequestsOf(http, "http://ext.test/a.htm"), 0u);
  }
}

// The run folder's files are read when the run starts and the pages the run keeps are added:
// a page on disk under a link's local name keeps the link from being fetched.
TEST_F(EngineTest, AFileOfALinksNameInTheRunFolderKeepsItFromBeingFetched) {
  Page("", "<a href=\"old.htm\">old</a> <a href=\"new.htm\">new</a>");
  Page("old.htm", "old@site.test");
  Page("new.htm", "new@site.test");
  analysis::TFindings ignored;
  analysis::TSiteContext context(std::make_shared<const state::ExtractionSettings>(),
                                 analysis::SiteFoldersOf(Url("")));
  context.OnStartSource = true;
  analysis::TNameTexts names;
  std::filesystem::create_directories(Folder());
  std::ofstream(Folder() + analysis::SafeLocalName(
                               analysis::LocalNameOf(context, names, Url("old.htm"), ignored)))
      << "an earlier run's page";
  StartSite(Url(""));
  http.RunUntilIdle();
  EXPECT_EQ(http.Requested(), (std::vector<std::string>{Url(""), Url("new.htm")}));
}

TEST_F(EngineTest, AKeptPageRefusesASecondUrlWithTheSameLocalName) {
  // The marker has to be in the program folder before the run starts; the pages read then stay in
  // the run folder, which the count at the end relies on.
  std::ofstream(services.Program + KeepFilesMarker) << "";
  // "ab.htm" and "ba.htm" hold the same characters, so they have one local name.
  Page("", "<a href=\"ab.htm\">ab</a> <a href=\"next.htm\">next</a>");
  Page("ab.htm", "ab@site.test");
  // The second URL is linked from a later page, so it turns up when ab.htm has already been read
  // and its name is taken.
  Page("next.htm", "<a href=\"ba.htm\">ba</a>");
  Page("ba.htm", "ba@site.test");
  StartSite(Url(""));
  http.RunUntilIdle();
  EXPECT_EQ(http.Requested(),
            (std::vector<std::string>{Url(""), Url("ab.htm"), Url("next.htm")}));
  std::size_t pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    // The comparison adds one or zero, which leaves out other files of the run such as EMail.txt.
    pages += entry.path().extension() == ".htm" || entry.path().extension() == ".html";
  }
  EXPECT_EQ(pages, 3u) << "the three pages read are kept under their local names";
}

}  // namespace
}  // namespace quarvel::crawl::testing
