#pragma once
// Where a run's request comes from: the new-extraction dialog, shown for "新建" or filled from an
// extraction log for "打开搜集", confirmed, and captured into a TRunRequest (CaptureRunRequest)
// that the engine starts the run from. The window and the engine tests go through NewRun and
// ReopenRun; quarvel-cli, which shows no dialog, sets the dialog's values itself between
// PrepareDialog and ConfirmDialog. The engine's messages become message boxes here.

#include <optional>
#include <string>

#include "crawl/crawl_engine.h"
#include "settings/run_request.h"

namespace quarvel::settings {
class TNewSessionForm;
}

namespace quarvel::app {

// "新建": the dialog reset and shown, and what it confirmed as a request; nullopt when it was
// cancelled. NewRun starts the run from it; false when it was cancelled or the run did not start.
std::optional<settings::TRunRequest> AskNewRun(ui::Services& services,
                                               settings::TNewSessionForm& form);
bool NewRun(crawl::TCrawlEngine& engine, ui::Services& services,
            settings::TNewSessionForm& form);
// "打开搜集" once the log file is chosen: the run reopened from its extraction log, the dialog
// shown in its reopen mode between; false when the run did not start (the reason was shown).
bool ReopenRun(crawl::TCrawlEngine& engine, ui::Services& services, state::CrawlState& state,
               settings::TNewSessionForm& form, const std::string& logFile);

// The steps of a reopening. EnterReopen reads and checks the log (a log that cannot reopen a
// run says why) and puts it into the dialog in its reopen mode, the crawl state's Reopening flag
// set; nullopt when the log cannot be used, the dialog then out of its reopen mode again.
// LeaveReopen ends the reopening, whether the run started or not.
std::optional<settings::TReopenedLog> EnterReopen(ui::Services& services,
                                                  state::CrawlState& state,
                                                  settings::TNewSessionForm& form,
                                                  const std::string& logFile);
void LeaveReopen(state::CrawlState& state, settings::TNewSessionForm& form);

// The dialog without a window: reset for a new run (not while reopening) and its showing steps
// run, so that it holds the stored settings (or the log's) as a shown dialog would. Then, once
// its values are set, confirmed as "确定" confirms it: the request, or nullopt when a check
// refused the values (the dialog said why).
void PrepareDialog(settings::TNewSessionForm& form, bool reopening);
std::optional<settings::TRunRequest> ConfirmDialog(
    settings::TNewSessionForm& form, std::optional<settings::TReopenedLog> reopened);

// The engine's refusals and notices as message boxes of these services.
void ShowRunNotices(crawl::TRunEvents& events, ui::Services& services);

}  // namespace quarvel::app
