// Stopping, pausing and resuming a run, and the end of queueing, through the scripted client.

#include <algorithm>

#include "engine_fixture.h"

namespace quarvel::crawl::testing {
namespace {

using Urls = std::vector<std::string>;

std::vector<std::string> Queue(const TCrawlEngine& engine) {
  return engine.Frontier().Queue().ToVector();
}

// Sorted, so that the checks don't depend on the order in which the pages were read.
std::vector<std::string> Addresses(const std::vector<TAddressRow>& rows) {
  std::vector<std::string> found;
  for (const TAddressRow& row : rows) found.push_back(row.Address);
  std::sort(found.begin(), found.end());
  return found;
}

using StopPauseTest = EngineTest;

TEST_F(StopPauseTest, ARunWithoutDownloadSlotsEndsOnEitherStop) {
  for (const bool wholeRun : {false, true}) {
    SCOPED_TRACE(wholeRun);
    ended.clear();
    LinkedPages(1);
    const std::size_t requested = http.Requested().size();
    // The dialog refuses no downloads at all; settings that reach the run all the same end it.
    services.AfterConfirm = {{"txtMaximumThreads", "0"}};
    StartSite(Url(""));
    ASSERT_TRUE(engine.RunInProgress());
    EXPECT_EQ(http.Requested().size(), requested) << "no download ever starts";
    if (wholeRun) {
      engine.StopRun();
    } else {
      engine.StopSite();
    }
    EXPECT_FALSE(engine.RunInProgress());
    EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Stopped});
  }
}

// A site stopped before any server answered did not fail to connect: the end of the run keeps no
// connection error for it.
TEST_F(StopPauseTest, ASiteStoppedBeforeAnyAnswerEndsWithoutAConnectionError) {
  for (const bool wholeRun : {false, true}) {
    SCOPED_TRACE(wholeRun);
    ended.clear();
    log.clear();
    LinkedPages(1);
    StartSite(Url(""));
    ASSERT_TRUE(engine.RunInProgress());
    if (wholeRun) {
      engine.StopRun();
    } else {
      engine.StopSite();
    }
    http.RunUntilIdle();
    EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Stopped});
    for (const std::string& line : log) EXPECT_EQ(line.find("连接网站时出现错误"), std::string::npos) << line;
  }
}

TEST_F(StopPauseTest, PausingPutsTheDownloadsInFlightInFrontAndResumingStartsThree) {
  LinkedPages(6);
  StartSite(Url(""), {{"txtMaximumThreads", "3"}});
  http.FinishRequests(1);  // the index: p1 to p3 start, p4 to p6 wait
  ASSERT_EQ(clients.size(), 3u);
  engine.Frontier().PutFront(P(3));  // in flight and queued already: not put back twice

  EXPECT_TRUE(app::PauseOrResume(engine));
  EXPECT_EQ(engine.Phase(), TRunPhase::Paused);
  EXPECT_EQ(Queue(engine), (Urls{P(1), P(2), P(3), P(4), P(5), P(6)}));
  EXPECT_EQ(engine.Frontier().QueuedCount(), 6);
  http.RunUntilIdle();  // the aborted downloads end; what they bring is discarded
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(engine.RunInProgress());
  EXPECT_EQ(state.DownloadSession.RunningThreads, 0);

  const std::size_t before = http.Requested().size();
  EXPECT_TRUE(app::PauseOrResume(engine));
  EXPECT_EQ(engine.Phase(), TRunPhase::Running);
  EXPECT_EQ(RequestedSince(before), (Urls{P(1), P(2), P(3)}));
  http.RunUntilIdle();
  EXPECT_EQ(Addresses(rows), (Urls{"p1@site.test", "p2@site.test", "p3@site.test",
                                   "p4@site.test", "p5@site.test", "p6@site.test"}));
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});
}

// A site that reached its page limit is still ending after a pause: what the resumed downloads
// bring is not taken, and the run ends with the site.
TEST_F(StopPauseTest, ASiteAtItsPageLimitIsStillEndingWhenResumed) {
  LinkedPages(6);
  StartSite(Url(""), {{"txtMaximumThreads", "3"},
                      {"optGeneralProcessFirstPageOnly", "1"},
                      {"txtProcessMaxPageVisit", "2"}});
  http.FinishRequests(2);  // the index and p1: the limit of two pages is reached
  ASSERT_EQ(Addresses(rows), Urls{"p1@site.test"});
  EXPECT_TRUE(app::PauseOrResume(engine));
  EXPECT_EQ(engine.Phase(), TRunPhase::Paused);
  http.RunUntilIdle();

  const std::size_t before = http.Requested().size();
  EXPECT_TRUE(app::PauseOrResume(engine));
  EXPECT_EQ(engine.Phase(), TRunPhase::Running);
  EXPECT_FALSE(RequestedSince(before).empty());
  http.RunUntilIdle();
  EXPECT_EQ(Addresses(rows), Urls{"p1@site.test"});
  EXPECT_EQ(state.TotalPagesRead, 2);
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Stopped});
}

TEST_F(StopPauseTest, ResumingWithTwoUrlsQueuedStartsOneAndTheSecondWhenItEnds) {
  LinkedPages(4);
  StartSite(Url(""), {{"txtMaximumThreads", "3"}});
  http.FinishRequests(1);
  app::PauseOrResume(engine);
  http.RunUntilIdle();
  engine.Frontier().TakeNext();
  engine.Frontier().TakeNext();  // two of the four left
  const std::size_t before = http.Requested().size();
  app::PauseOrResume(engine);
  EXPECT_EQ(RequestedSince(before), (Urls{P(3)}));
  http.FinishRequests(1);
  EXPECT_EQ(RequestedSince(before), (Urls{P(3), P(4)}));
}

TEST_F(StopPauseTest, PausingWithAnEmptyQueueIsRefusedEvenWithDownloadsRunning) {
  LinkedPages(2);
  StartSite(Url(""), {{"txtMaximumThreads", "3"}});
  http.FinishRequests(1);
  ASSERT_EQ(clients.size(), 2u);
  EXPECT_TRUE(app::PauseOrResume(engine));
  EXPECT_EQ(services.Messages, std::vector<std::string>{"无法暂停! 队列中没有 URL。"});
  EXPECT_EQ(engine.Phase(), TRunPhase::Running);
}

// "停止队列网站": what is queued and the sites waiting are still read, nothing further is queued.
TEST_F(StopPauseTest, AfterStopQueueingTheQueueIsReadButNothingNewIsQueued) {
  Page("", "<a href=\"p1.htm\">1</a><a href=\"p2.htm\">2</a><a href=\"http://ext.test/\">e</a>");
  Page("p1.htm", "<a href=\"p3.htm\">3</a>");
  Page("p2.htm", "p2@site.test");
  Page("p3.htm", "p3@site.test");
  http.Serve("http://ext.test/", "<a href=\"a.htm\">a</a> ext@ext.test");
  http.Serve("http://ext.test/a.htm", "deep@ext.test");
  StartSite(Url(""), {{"chkFollowExternalURL", "1"},
                      {"cboSpideringMode_ExternalSite", "1"},
                      {"optSearchDepth_ExternalURL", "1"},
                      {"txtSearchDepth_ExternalURL", "0"}});
  http.FinishRequests(1);
  engine.StopQueueing();
  http.RunUntilIdle();
  EXPECT_EQ(http.Requested(),
            (Urls{Url(""), Url("p1.htm"), Url("p2.htm"), "http://ext.test/"}));
  EXPECT_EQ(Addresses(rows), (Urls{"ext@ext.test", "p2@site.test"}));
}

}  // namespace
}  // namespace quarvel::crawl::testing
