#pragma once
// The main window's run commands: "新建" and its menu item start a run, the stop buttons and
// menu items stop the current site or the whole run, the progress strip's button stops the
// URL-file loading, and the two timers watch the downloads. The crawl engine does the work and
// the window shows it (TRunDisplay); this wires the window's components to it.

#include <memory>

#include "app/run_display.h"
#include "crawl/crawl_engine.h"

namespace quarvel::settings {
class TNewSessionForm;
}

namespace quarvel::app {

class TMainForm;

class TRunCommands {
 public:
  TRunCommands(TMainForm& main, settings::TNewSessionForm& newSessionForm,
               state::THttpCliFactory& factory);
  ~TRunCommands();
  TRunCommands(const TRunCommands&) = delete;
  TRunCommands& operator=(const TRunCommands&) = delete;

  crawl::TCrawlEngine& Engine() { return *engine_; }

 private:
  TMainForm& main_;
  std::unique_ptr<crawl::TCrawlEngine> engine_;
  std::unique_ptr<TRunDisplay> display_;
};

}  // namespace quarvel::app
