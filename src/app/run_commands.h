#pragma once
// The main window's run commands: "新建" and its menu item start a run, "打开搜集" reopens one
// from its extraction log, the stop buttons and menu items stop the current site or the whole
// run (asking how), "暂停"/"继续" pause and resume, "停止队列网站" ends the queueing, the
// progress strip's button stops the URL-file loading, and the timers watch the downloads and
// keep the run's files. The dialog builds the run's request (app/run_requests.h), the crawl
// engine does the work and the window shows it (TRunDisplay) with the engine's messages as its
// message boxes; this wires the window's components to it.

#include <memory>
#include <string>

#include "app/run_display.h"
#include "crawl/crawl_engine.h"

namespace quarvel::settings {
class TNewSessionForm;
}

namespace quarvel::app {

class TMainForm;

// "暂停" and "继续" on the engine; false when the run has nothing left to resume: the program
// then closes.
bool PauseOrResume(crawl::TCrawlEngine& engine);

class TRunCommands {
 public:
  TRunCommands(TMainForm& main, settings::TNewSessionForm& newSessionForm,
               state::THttpCliFactory& factory);
  ~TRunCommands();
  TRunCommands(const TRunCommands&) = delete;
  TRunCommands& operator=(const TRunCommands&) = delete;

  crawl::TCrawlEngine& Engine() { return *engine_; }

  void btnNewClick();
  void btnStopEnitreExtractionClick();
  void btnPauseClick();
  void mnuStopQueueURLClick();
  void OpenSession1Click();
  // Reopens the run of this extraction log, the dialog shown in its reopen mode; false when the
  // run did not start (the reason was shown).
  bool OpenSession(const std::string& logFile);
  // At start-up: a run the program died in the middle of is said in the URL log, and the user
  // is asked whether to reopen it from its checkpoint.
  void OfferUnfinishedRun();

 private:
  TMainForm& main_;
  settings::TNewSessionForm& form_;
  std::unique_ptr<crawl::TCrawlEngine> engine_;
  std::unique_ptr<TRunDisplay> display_;
  std::size_t abandonedConnection_ = 0;
};

}  // namespace quarvel::app
