// Polite crawling against a real server: its own request log (what was asked for, and when)
// shows that robots.txt was read first and obeyed, and that requests to one host keep their
// distance while another host is served meanwhile.

#include <algorithm>
#include <chrono>
#include <fstream>

#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

using std::chrono::milliseconds;

class PoliteCrawlingTest : public RunTest {
 protected:
  // The window's timers stay on the frozen clock; the hosts' delays, made during the run, run
  // in real time, so that the server's log shows them.
  void SetUp() override {
    RunTest::SetUp();
    services.UseManualTimers(false);
  }

  TValues PoliteRun(const std::string& url, const std::string& delay) const {
    TValues values = SiteRun(url, 5, RunFolder());
    values.insert(values.end(), {{"chkPoliteCrawling", "1"}, {"txtHostDelay", delay}});
    return values;
  }

  static std::vector<std::string> Paths(const std::vector<testing::TRecordedRequest>& log) {
    std::vector<std::string> paths;
    for (const auto& request : log) paths.push_back(request.Path);
    return paths;
  }

  // The shortest time between two requests of the log, in arrival order.
  static milliseconds ShortestGap(const std::vector<testing::TRecordedRequest>& log) {
    milliseconds shortest = milliseconds::max();
    for (std::size_t i = 1; i < log.size(); ++i) {
      shortest = std::min(
          shortest, std::chrono::duration_cast<milliseconds>(log[i].Time - log[i - 1].Time));
    }
    return shortest;
  }
};

TEST_F(PoliteCrawlingTest, RobotsTxtIsReadOnceFirstAndItsDisallowAndCrawlDelayAreObeyed) {
  TSite& site = AddSite("polite");
  site.File("robots.txt",
            "User-agent: SomeOtherBot\nDisallow: /\n\n"
            "User-agent: *\nDisallow: /private/\nCrawl-delay: 0.3\n");
  site.Page("index.html",
            "<a href=\"a.html\">a</a> <a href=\"private/x.html\">x</a> <a href=\"b.html\">b</a>"
            " home@polite.com");
  site.Page("a.html", "aa@polite.com");
  site.Page("b.html", "bb@polite.com");
  site.Page("private/x.html", "secret@polite.com");
  std::vector<std::string> log;
  Engine().Events().LogLine.Connect([&](const std::string& line) { log.push_back(line); });
  StartAndFinish(PoliteRun(site.Root(), "0"));

  const auto requests = site.Server.Requests();
  std::vector<std::string> paths = Paths(requests);
  ASSERT_EQ(paths.size(), 4u) << ::testing::PrintToString(paths);
  EXPECT_EQ(paths[0], "/robots.txt");
  EXPECT_EQ(paths[1], "/");
  std::sort(paths.begin() + 2, paths.end());
  EXPECT_EQ(paths[2], "/a.html");
  EXPECT_EQ(paths[3], "/b.html");
  // Crawl-delay 0.3 s (the timers may fire a few milliseconds early).
  EXPECT_GE(ShortestGap(requests), milliseconds(280));
  EXPECT_EQ(EmailFile().find("secret@polite.com"), std::string::npos);
  EXPECT_NE(std::find(log.begin(), log.end(), "robots.txt 不允许: " + site.Url("/private/x.html")),
            log.end())
      << ::testing::PrintToString(log);
}

// robots.txt is read up to 500 KB: the line the cut falls in is dropped, not read as a rule.
// Here the cut leaves "Disallow: /" of "Disallow: /private/", which would refuse the site.
TEST_F(PoliteCrawlingTest, TheLineARobotsTxtOverTheSizeLimitIsCutInIsDropped) {
  TSite& site = AddSite("big");
  const std::string rule = "Disallow: /private/\n";
  const std::size_t before = crawl::MaxRobotsSize - std::string("Disallow: /").size();
  std::string robots = "User-agent: *\n";
  while (robots.size() + 100 <= before) robots += "#" + std::string(98, 'x') + "\n";
  robots += "#" + std::string(before - robots.size() - 2, 'x') + "\n";
  robots += rule;
  ASSERT_EQ(robots.size(), 512009u);
  site.File("robots.txt", robots);
  site.Page("index.html", "<a href=\"a.html\">a</a> home@big.com");
  site.Page("a.html", "aa@big.com");
  StartAndFinish(PoliteRun(site.Root(), "0"));
  EXPECT_EQ(site.Server.RequestsTo("/").size(), 1u);
  EXPECT_EQ(site.Server.RequestsTo("/a.html").size(), 1u);
  EXPECT_NE(EmailFile().find("aa@big.com"), std::string::npos) << EmailFile();
}

// A start page that robots.txt refuses yields nothing: the run reached no server, and the
// refusal stays in the URL log as the reason.
TEST_F(PoliteCrawlingTest, AStartPageThatRobotsTxtRefusesEndsARunThatReachedNoServer) {
  TSite& site = AddSite("closed");
  site.File("robots.txt", "User-agent: *\nDisallow: /\n");
  site.Page("index.html", "home@closed.com");
  StartAndFinish(PoliteRun(site.Root(), "0"));
  EXPECT_FALSE(Engine().Completed());
  EXPECT_EQ(UrlLog(), (std::vector<std::string>{"robots.txt 不允许: " + site.Root(),
                                                "连接网站时出现错误: " + SiteRootOfRun()}));
  EXPECT_TRUE(site.Server.RequestsTo("/").empty());
}

TEST_F(PoliteCrawlingTest, TheHostDelayHoldsUpOnlyItsOwnHost) {
  // A missing robots.txt allows everything. The first page of "slow" links to three more of
  // its own and to another site; the run follows external sites one page each.
  TSite& slow = AddSite("slow");
  TSite& other = AddSite("other");
  other.Page("index.html", "other@polite.com");
  slow.Page("index.html", "<a href=\"1.html\">1</a> <a href=\"2.html\">2</a>"
                          " <a href=\"3.html\">3</a> start@polite.com");
  for (const char* page : {"1.html", "2.html", "3.html"}) slow.Page(page, "x");
  const std::string list = (temp / "urls.txt").string();
  std::ofstream(list) << slow.Url("/") << "\r\n" << slow.Url("/1.html") << "\r\n"
                      << slow.Url("/2.html") << "\r\n" << other.Url("/") << "\r\n";
  StartAndFinish({{"optURLsFromFile", "1"},
                  {"txtURLFileName", list},
                  {"cboSaveFolder", RunFolder()},
                  {"chkDomainCheck", "0"},
                  {"optSaveEMailsLineByLine", "1"},
                  {"txtMaximumThreads", "5"},
                  {"optGeneralProcessFirstPageOnly", "1"},
                  {"txtProcessMaxPageVisit", "1"},
                  {"chkPoliteCrawling", "1"},
                  {"txtHostDelay", "400"}});
  const auto slowRequests = slow.Server.Requests();
  EXPECT_EQ(Paths(slowRequests),
            (std::vector<std::string>{"/robots.txt", "/", "/1.html", "/2.html"}));
  EXPECT_GE(ShortestGap(slowRequests), milliseconds(380));
  // The other host's page came while the slow one was still waiting for its second page.
  const auto otherPage = other.Server.RequestsTo("/");
  ASSERT_EQ(otherPage.size(), 1u);
  EXPECT_LT(otherPage.front().Time, slowRequests.back().Time);
}

}  // namespace
}  // namespace quarvel::e2e
