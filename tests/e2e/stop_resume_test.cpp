// Stopping, pausing and reopening runs as a user does it in the main window, with the real
// client against the test server: the stop question, the paused window closed by the stop, the
// window closed in the middle of a run, and a run stopped and saved half-way and finished by
// reopening its log.

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "app/stop_session_form.h"
#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

// Holds the requests of one page of a test site until the test opens it (or 30 s pass).
class TGate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

class StopResumeTest : public RunTest {
 protected:
  // Pages p1 ... pn, each with its own address, linked from the index (broad) or each from the
  // one before (a chain); requests of p<gated> wait for the gate.
  TSite& GatedSite(int pages, bool chain, int gated) {
    TSite& site = AddSite("site");
    std::string links;
    for (int i = 1; i <= pages; ++i) {
      const std::string next =
          chain && i < pages ? "<a href=\"p" + std::to_string(i + 1) + ".html\">n</a> " : "";
      site.Page("p" + std::to_string(i) + ".html", next + Address(i));
      links += "<a href=\"p" + std::to_string(i) + ".html\">p</a> ";
    }
    site.Page("index.html", chain ? "<a href=\"p1.html\">p</a> home@site.com" : links + "home@site.com");
    site.Server.OnRequest("/p" + std::to_string(gated) + ".html", [gate = gate] { gate->Wait(); });
    return site;
  }
  static std::string Address(int i) { return "a" + std::to_string(i) + "@site.com"; }
  void TearDown() override {
    gate->Open();
    RunTest::TearDown();
  }
  // How often each address stands in EMail.txt.
  std::map<std::string, int> AddressCounts() const {
    std::map<std::string, int> counts;
    std::istringstream lines(ReadFile(RunFolder() + "/EMail.txt"));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) ++counts[line];
    }
    return counts;
  }
  void AnswerStopQuestion(bool save) {
    services.QueueModal("StopSessionForm", [save](ui::Form& form) {
      auto& question = static_cast<app::TStopSessionForm&>(form);
      if (!save) question.optStopSession.SetChecked(true);
      question.btnOK.Click();
      return ui::ModalResult::None;
    });
  }
  bool MessageShown(const std::string& text) const {
    const auto& messages = services.Messages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const platform::MessageRecord& m) { return m.Text == text; });
  }

  std::shared_ptr<TGate> gate = std::make_shared<TGate>();
};

TEST_F(StopResumeTest, ARunStoppedAndSavedHalfWayIsFinishedByReopeningItsLog) {
  const int pages = 20;
  TSite& site = GatedSite(pages, true, 11);
  Start(SiteRun(site.Root(), 1, RunFolder()));
  ASSERT_TRUE(WaitUntil([&] { return State().EmailCount == 11 && !site.Server.RequestsTo("/p11.html").empty(); }));

  AnswerStopQuestion(true);
  main->btnStopEnitreExtraction.Click();
  WaitForEnd();
  const std::string log = RunFolder() + "/Extraction_log/Extraction.log";
  EXPECT_TRUE(MessageShown("搜集日志已被保存为:\r" + log));
  EXPECT_EQ(AddressCounts().size(), 11u) << "the home page and p1 to p10";

  gate->Open();
  services.QueueOpenFileName(log);
  services.QueueModal(form->Name(), [](ui::Form& dialog) {
    EXPECT_EQ(dialog.Caption(), "重新打开搜集 - 设置/确认设置");
    static_cast<settings::TNewSessionForm&>(dialog).btnOK.Click();
    return ui::ModalResult::None;
  });
  main->OpenSession1.Click();
  EXPECT_TRUE(Engine().RunInProgress());
  WaitForEnd();

  std::map<std::string, int> expected{{"home@site.com", 1}};
  for (int i = 1; i <= pages; ++i) expected[Address(i)] = 1;
  EXPECT_EQ(AddressCounts(), expected) << "every address of the site, each once";
  EXPECT_FALSE(Exists(RunFolder() + "/Extraction_log")) << "the natural end removes the log";
  EXPECT_EQ(form->Caption(), "新建搜集设置");
}

// With polite crawling a URL may wait for its host on a slot of its own, and the host's
// robots.txt is a request of its own: the log keeps the one and never the other.
TEST_F(StopResumeTest, APoliteRunStoppedAndSavedKeepsTheUrlsWaitingForTheirHost) {
  services.UseManualTimers(false);  // the host delay runs in real time
  const int pages = 8;
  TSite& site = GatedSite(pages, false, 0);
  TValues polite = SiteRun(site.Root(), 5, RunFolder());
  polite.insert(polite.end(), {{"chkPoliteCrawling", "1"}, {"txtHostDelay", "200"}});
  Start(polite);
  ASSERT_TRUE(WaitUntil([&] { return !site.Server.RequestsTo("/p3.html").empty(); }));
  AnswerStopQuestion(true);
  main->btnStopEnitreExtraction.Click();
  WaitForEnd();
  const std::string queue =
      ReadFile(RunFolder() + "/Extraction_log/URLsNotDownloaded.txt");
  EXPECT_EQ(queue.find("robots.txt"), std::string::npos) << queue;

  services.QueueOpenFileName(RunFolder() + "/Extraction_log/Extraction.log");
  services.QueueModal(form->Name(), [](ui::Form& dialog) {
    static_cast<settings::TNewSessionForm&>(dialog).btnOK.Click();
    return ui::ModalResult::None;
  });
  main->OpenSession1.Click();
  WaitForEnd();
  std::map<std::string, int> expected{{"home@site.com", 1}};
  for (int i = 1; i <= pages; ++i) expected[Address(i)] = 1;
  EXPECT_EQ(AddressCounts(), expected) << queue;
}

// A URL waiting for its host's delay holds a download slot but no download: a stop ends the
// run at once instead of at the end of the delay (the timers of this test never fire), and
// stop-and-save keeps the URL in the log's queue.
TEST_F(StopResumeTest, AStopNeverWaitsForAHostDelay) {
  TSite& site = GatedSite(2, false, 0);
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "stop and save" : "stop");
    fs::remove_all(RunFolder());
    TValues polite = SiteRun(site.Root(), 2, RunFolder());
    polite.insert(polite.end(), {{"chkPoliteCrawling", "1"}, {"txtHostDelay", "600000"}});
    Start(polite);
    // robots.txt has been read: the start page waits for the host on a slot of its own.
    ASSERT_TRUE(WaitUntil([&] {
      return main->ClientList.empty() && State().DownloadSession.RunningThreads == 1;
    }));
    AnswerStopQuestion(save);
    main->btnStopEnitreExtraction.Click();
    WaitForEnd();
    EXPECT_TRUE(site.Server.RequestsTo("/").empty());
    if (save) {
      EXPECT_EQ(ReadFile(RunFolder() + "/Extraction_log/URLsNotDownloaded.txt"),
                Lines({site.Root()}));
    }
  }
}

// The log keeps no log-in: the reopened run sends the one its dialog holds to the start site of
// the log, as the first run did, and to no other site.
TEST_F(StopResumeTest, AReopenedRunSendsTheServerLogInToTheStartSiteOfItsLogOnly) {
  TSite& other = AddSite("other");
  other.Page("index.html", "other@other.com");
  TSite& site = GatedSite(6, true, 4);
  site.Page("index.html", "<a href=\"p1.html\">p</a> <a href=\"" + other.Root() + "\">o</a>");
  TValues values = SiteRun(site.Root(), 1, RunFolder());
  values.insert(values.end(), {{"chkFollowExternalURL", "1"},
                               {"txtUserName", testing::TestServer::AuthUser},
                               {"txtPassword", testing::TestServer::AuthPassword}});
  Start(values);
  ASSERT_TRUE(WaitUntil([&] { return !site.Server.RequestsTo("/p4.html").empty(); }));
  AnswerStopQuestion(true);
  main->btnStopEnitreExtraction.Click();
  WaitForEnd();
  gate->Open();
  const std::size_t firstRun = site.Server.Requests().size();
  ASSERT_TRUE(other.Server.Requests().empty());

  services.QueueOpenFileName(RunFolder() + "/Extraction_log/Extraction.log");
  services.QueueModal(form->Name(), [](ui::Form& dialog) {
    auto& reopen = static_cast<settings::TNewSessionForm&>(dialog);
    reopen.txtUserName.SetText(testing::TestServer::AuthUser);
    reopen.txtPassword.SetText(testing::TestServer::AuthPassword);
    reopen.btnOK.Click();
    return ui::ModalResult::None;
  });
  main->OpenSession1.Click();
  WaitForEnd();
  const auto requests = site.Server.Requests();
  ASSERT_GT(requests.size(), firstRun);
  const std::string login = testing::TestServer::BasicAuthorization(
      testing::TestServer::AuthUser, testing::TestServer::AuthPassword);
  for (std::size_t i = firstRun; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].Header("Authorization"), login) << requests[i].Target;
  }
  ASSERT_FALSE(other.Server.Requests().empty());
  for (const auto& request : other.Server.Requests()) {
    EXPECT_FALSE(request.HasHeader("Authorization")) << request.Target;
  }
}

TEST_F(StopResumeTest, StoppingWithoutTheLogEndsTheRunAndLeavesNoLog) {
  TSite& site = GatedSite(3, true, 2);
  Start(SiteRun(site.Root(), 1, RunFolder()));
  ASSERT_TRUE(WaitUntil([&] { return !site.Server.RequestsTo("/p2.html").empty(); }));
  AnswerStopQuestion(false);
  main->btnStopEnitreExtraction.Click();
  WaitForEnd();
  EXPECT_EQ(Engine().SavedLog(), "");
  EXPECT_FALSE(Exists(RunFolder() + "/Extraction_log"));
  EXPECT_EQ(AddressCounts().size(), 2u);
}

TEST_F(StopResumeTest, APausedRunShowsItAndTheStopClosesTheWindowAfterTheQuestion) {
  TSite& site = GatedSite(5, false, 1);
  Start(SiteRun(site.Root(), 1, RunFolder()));
  ASSERT_TRUE(WaitUntil([&] { return State().EmailCount == 1 && !site.Server.RequestsTo("/p1.html").empty(); }));
  EXPECT_EQ(main->btnPause.Caption(), "暂停");

  main->btnPause.Click();
  EXPECT_EQ(main->btnPause.Caption(), "继续");
  EXPECT_EQ(main->btnPause.Glyph(), main->btnImageRestart.Glyph());
  EXPECT_TRUE(main->btnPause.Enabled());
  EXPECT_FALSE(main->btnStop.Enabled());
  EXPECT_FALSE(main->btnStopEnitreExtraction.Enabled());
  EXPECT_EQ(Engine().Frontier().Queue().Count(), 5u) << "p1, in flight, back in front of p2 to p5";

  bool closed = false;
  main->Closed.Connect([&] { closed = true; });
  services.QueueMessageAnswer(ui::MsgAnswer::Yes);
  main->File1.Click();
  main->StopEntireExtraction1.Click();
  EXPECT_TRUE(MessageShown("应用程序正位于“暂停/继续”模式中!\r\r停止操作将会关闭该应用程序。\r你确定你想要关闭吗?"));
  EXPECT_FALSE(MessageShown("关闭该应用程序吗?"));
  EXPECT_TRUE(closed);
  EXPECT_EQ(AddressCounts(), (std::map<std::string, int>{{"home@site.com", 1}}))
      << "what was found is written as the program closes";
}

TEST_F(StopResumeTest, ClosingTheWindowDuringARunWritesWhatWasFoundFirst) {
  TSite& site = AddSite("site");
  site.Page("index.html", "<a href=\"/hang\">h</a> kept@close.com");
  Start(SiteRun(site.Root(), 2, RunFolder()));
  ASSERT_TRUE(WaitUntil([&] { return State().EmailCount >= 1; }));
  services.QueueMessageAnswer(ui::MsgAnswer::Yes);
  EXPECT_TRUE(main->Close());
  EXPECT_EQ(ReadFile(RunFolder() + "/EMail.txt"), Lines({"kept@close.com", ""}));
}

// Closing the window in the middle of a run leaves its log as stop-and-save does, says where,
// and the run goes on from it to every address of the site.
TEST_F(StopResumeTest, ClosingTheWindowDuringARunLeavesItsLogAndTheRunGoesOnFromIt) {
  const int pages = 8;
  TSite& site = GatedSite(pages, true, 5);
  Start(SiteRun(site.Root(), 1, RunFolder()));
  ASSERT_TRUE(WaitUntil([&] { return State().EmailCount == 5 && !site.Server.RequestsTo("/p5.html").empty(); }));
  Engine().Timer_CheckpointTimer();
  ASSERT_TRUE(Exists(RunFolder() + "/Extraction_checkpoint"));

  services.QueueMessageAnswer(ui::MsgAnswer::Yes);
  EXPECT_TRUE(main->Close());
  const std::string log = RunFolder() + "/Extraction_log/Extraction.log";
  EXPECT_TRUE(MessageShown("关闭该应用程序吗?"));
  EXPECT_TRUE(MessageShown("搜集日志已被保存为:\r" + log));
  EXPECT_NE(ReadFile(RunFolder() + "/Extraction_log/URLsNotDownloaded.txt").find(site.Url("/p5.html")),
            std::string::npos);
  EXPECT_FALSE(Exists(RunFolder() + "/Extraction_checkpoint")) << "the log holds the run now";
  EXPECT_EQ(AddressCounts().size(), 5u) << "the home page and p1 to p4, written as it closed";

  gate->Open();
  WaitForEnd();
  services.QueueModal(form->Name(), [](ui::Form& dialog) {
    static_cast<settings::TNewSessionForm&>(dialog).btnOK.Click();
    return ui::ModalResult::None;
  });
  ASSERT_TRUE(commands->OpenSession(log));
  WaitForEnd();
  std::map<std::string, int> expected{{"home@site.com", 1}};
  for (int i = 1; i <= pages; ++i) expected[Address(i)] = 1;
  EXPECT_EQ(AddressCounts(), expected);
}

// What a run the program died in leaves: its checkpoint, with a lock that nobody holds.
std::string CrashedRun(const std::string& folder, const std::string& root, const std::string& page) {
  const std::string checkpoint = folder + "Extraction_checkpoint/";
  fs::create_directories(checkpoint);
  std::ofstream(checkpoint + "AllURLList.txt") << Lines({root, root + page});
  std::ofstream(checkpoint + "URLsNotDownloaded.txt") << Lines({root + page});
  std::ofstream(checkpoint + "ExternalSiteList.txt") << "";
  std::ofstream(checkpoint + "Extraction.log")
      << Lines({checkpoint + "AllURLList.txt", checkpoint + "URLsNotDownloaded.txt",
                checkpoint + "ExternalSiteList.txt", "[MainURL]=" + root,
                "[SaveInFolder]=" + folder, "[SaveDataInCSV]=FALSE", "[Depth]=0"});
  std::ofstream(checkpoint + "Extraction.lock") << "";
  return checkpoint + "Extraction.log";
}

TEST_F(StopResumeTest, AtStartARunTheProgramDiedInIsOfferedAndReopenedFromItsCheckpoint) {
  TSite& site = AddSite("site");
  site.Page("older.html", "older@site.com");
  site.Page("newer.html", "newer@site.com");
  const std::string older = CrashedRun(RunFolder("older") + "/", site.Root(), "older.html");
  const std::string newer = CrashedRun(RunFolder("newer") + "/", site.Root(), "newer.html");
  fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::hours(1));

  services.QueueMessageAnswer(ui::MsgAnswer::No);   // the newer one
  services.QueueMessageAnswer(ui::MsgAnswer::Yes);  // the older one
  services.QueueModal(form->Name(), [](ui::Form& dialog) {
    static_cast<settings::TNewSessionForm&>(dialog).btnOK.Click();
    return ui::ModalResult::None;
  });
  commands->OfferUnfinishedRun();
  EXPECT_TRUE(MessageShown("上次的搜集未正常结束。\r它的检查点已保存为:\r" + newer +
                           "\r\r现在重新打开这次搜集吗?"));
  ASSERT_TRUE(Engine().RunInProgress());
  WaitForEnd();
  EXPECT_EQ(ReadFile(RunFolder("older") + "/EMail.txt"), Lines({"older@site.com", ""}));
  EXPECT_FALSE(Exists(RunFolder("older") + "/Extraction_checkpoint"));

  // The declined run is offered no more; its log stays for "打开搜集".
  EXPECT_TRUE(Exists(newer));
  services.ClearRecords();
  commands->OfferUnfinishedRun();
  EXPECT_TRUE(services.Messages().empty());
}

}  // namespace
}  // namespace quarvel::e2e
