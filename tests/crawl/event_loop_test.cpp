// The engine on an event loop: every handler runs as an event of its own and none runs inside
// another, and the steps it posts (a download's launch, the switch to the next site) let the
// events waiting run first, a stop among them.

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/run_requests.h"
#include "engine_fixture.h"

namespace quarvel::crawl::testing {
namespace {

class EventLoopTest : public EngineTest {
 protected:
  EventLoopTest() { services.EventLoop = true; }

  // A start site that gives an address and links to the external site http://ext.test/, which
  // gives one more; the run follows it.
  void StartSiteLinkingToExtTest() {
    Page("", "home@site.test <a href=\"http://ext.test/\">ext</a>");
    http.Serve("http://ext.test/", "first@ext.test");
    StartSite(Url(""), {{"chkFollowExternalURL", "1"},
                        {"cboSpideringMode_ExternalSite", "1"},
                        {"optSearchDepth_ExternalURL", "1"},
                        {"txtSearchDepth_ExternalURL", "0"}});
  }

  // A URL file of this many sites, http://h1.test/ on, read by a run in steps of the loop;
  // between its first two steps (posted once the first line is shown) runs betweenSteps. The
  // number of the file's sites the run starts with.
  std::size_t StartWithUrlFile(int sites, const std::function<void()>& betweenSteps) {
    std::string lines;
    for (int i = 1; i <= sites; ++i) lines += "http://h" + std::to_string(i) + ".test/\n";
    const std::string file = (temp.Path() / "urls.txt").string();
    std::ofstream(file) << lines;
    engine.Events().LoadingShown.Connect([this, betweenSteps](const TLoadingStrip& strip) {
      if (strip.Position == 0 || posted) return;
      posted = true;
      services.Post(betweenSteps);
    });
    engine.Events().StartSettled.Connect([this](bool started) { settled.push_back(started); });
    Start({{"optURLsFromFile", "1"},
           {"txtURLFileName", file},
           {"cboSaveFolder", Folder()},
           {"chkDomainCheck", "0"},
           {"txtMaximumThreads", "1"}});
    EXPECT_TRUE(posted);
    // The first site is being fetched; the others wait.
    return state.Frontier.Sites().Count() + 1;
  }

  bool posted = false;
  std::vector<bool> settled;

  std::size_t RequestsOf(const std::string& url) const {
    return static_cast<std::size_t>(
        std::count(http.Requested().begin(), http.Requested().end(), url));
  }
};

// Processing messages inside a handler would run the next waiting event in it: the loop would
// then count two events inside one another.
TEST_F(EventLoopTest, NoHandlerRunsInsideAnother) {
  LinkedPages(6);
  StartSite(Url(""), {{"txtMaximumThreads", "3"}});
  ASSERT_TRUE(engine.RunInProgress());
  services.RunLoop();
  EXPECT_EQ(services.MaxDepth, 1);
  EXPECT_FALSE(engine.RunInProgress());
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});
  EXPECT_EQ(rows.size(), 6u);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(RequestsOf(P(i)), 1u) << i;
}

// The switch to the next external site waits behind the events already there: a stop of the
// whole run clicked once the site has ended keeps the next site from being fetched at all.
TEST_F(EventLoopTest, AStopBeforeTheSiteSwitchKeepsTheNextSiteUnfetched) {
  StartSiteLinkingToExtTest();
  while (engine.SiteInProgress() && services.RunOneEvent()) {
  }
  ASSERT_TRUE(engine.RunInProgress());
  EXPECT_EQ(RequestsOf("http://ext.test/"), 0u);
  engine.StopRun();
  services.RunLoop();
  EXPECT_EQ(services.MaxDepth, 1);
  EXPECT_EQ(RequestsOf("http://ext.test/"), 0u);
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Stopped});
}

// Without a stop the run goes on to the next site, in its own events too.
TEST_F(EventLoopTest, TheNextSiteStartsAfterTheSwitch) {
  StartSiteLinkingToExtTest();
  services.RunLoop();
  EXPECT_EQ(services.MaxDepth, 1);
  EXPECT_EQ(RequestsOf("http://ext.test/"), 1u);
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});
  EXPECT_EQ(rows.size(), 2u);
}

// While the URL file of a run is read the events waiting run between its steps (its strip's
// stop button among them); a click on "新建" among them is no second run inside the first.
TEST_F(EventLoopTest, NewClickedWhileTheUrlFileIsReadStartsNoSecondRun) {
  std::string lines;
  for (int i = 1; i <= 3; ++i) {
    Page("p" + std::to_string(i) + ".htm", PageAddress(i));
    lines += P(i) + "\n";
  }
  const std::string file = (temp.Path() / "urls.txt").string();
  std::ofstream(file) << lines;
  int runsStarting = 0;
  engine.Events().RunStarting.Connect([&] { ++runsStarting; });
  bool clicked = false;
  engine.Events().LoadingShown.Connect([&](const TLoadingStrip& strip) {
    if (!strip.Visible || clicked) return;
    clicked = true;
    services.Post([this] { app::NewRun(engine, services, form); });
  });
  Start({{"optURLsFromFile", "1"},
         {"txtURLFileName", file},
         {"cboSaveFolder", Folder()},
         {"chkDomainCheck", "0"},
         {"optSaveEMailsLineByLine", "1"},
         {"txtMaximumThreads", "1"}});
  ASSERT_TRUE(clicked);
  services.RunLoop();
  EXPECT_EQ(runsStarting, 1);
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});
  EXPECT_EQ(rows.size(), 3u);
}

// A URL file longer than one step is read in steps of the loop, each an event of its own: the
// events waiting run between two of them while the run has not started yet, and the run then
// starts with every line of the file.
TEST_F(EventLoopTest, AUrlFileIsReadInStepsWithTheEventsWaitingBetweenThem) {
  bool pendingBetween = false;
  std::size_t listedBetween = 0;
  const int sites = 2 * UrlFileChunkLines + 5;
  const std::size_t started = StartWithUrlFile(sites, [&] {
    pendingBetween = engine.StartPending() && !engine.RunInProgress();
    listedBetween = state.Frontier.Sites().Count();
  });
  EXPECT_TRUE(pendingBetween);
  EXPECT_EQ(listedBetween, static_cast<std::size_t>(UrlFileChunkLines));
  EXPECT_EQ(started, static_cast<std::size_t>(sites));
  EXPECT_EQ(settled, std::vector<bool>{true});
  EXPECT_EQ(services.MaxDepth, 1);
  EXPECT_TRUE(engine.RunInProgress());
  EXPECT_EQ(state.DownloadSession.MainURL, "http://h1.test/");
}

// The strip's stop clicked while a step reads (an event waiting behind it) cuts the list where
// that step ended: the run starts with the lines of the first step, and only those.
TEST_F(EventLoopTest, TheStripsStopBetweenTwoStepsCutsTheListThere) {
  const std::size_t started =
      StartWithUrlFile(2 * UrlFileChunkLines + 5, [this] { engine.StopLoadingUrls(); });
  EXPECT_EQ(started, static_cast<std::size_t>(UrlFileChunkLines));
  EXPECT_EQ(settled, std::vector<bool>{true});
  EXPECT_EQ(services.MaxDepth, 1);
  EXPECT_TRUE(engine.RunInProgress());
}

// A file that yields no URL starts no run, says so once it is read, and leaves its folder free
// for the next run.
TEST_F(EventLoopTest, AUrlFileWithoutAUrlSettlesItsStartAsNoRun) {
  const std::string file = (temp.Path() / "urls.txt").string();
  std::ofstream(file) << "ftp://h.test/\nnot a url\n";
  engine.Events().StartSettled.Connect([this](bool started) { settled.push_back(started); });
  const TValues values{{"optURLsFromFile", "1"}, {"txtURLFileName", file},
                       {"cboSaveFolder", Folder()}, {"chkDomainCheck", "0"}};
  Start(values);
  EXPECT_EQ(settled, std::vector<bool>{false});
  EXPECT_FALSE(engine.RunInProgress());
  EXPECT_FALSE(engine.StartPending());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "未在文件中找到 URL:");

  std::ofstream(file) << "http://h.test/\n";
  Start(values);
  EXPECT_EQ(settled, (std::vector<bool>{false, true}));
  EXPECT_TRUE(engine.RunInProgress());
}

}  // namespace
}  // namespace quarvel::crawl::testing
