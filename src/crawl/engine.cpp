// The engine's own frame: its life, its phase, the one place where handler errors are
// swallowed, and how it tells the world what a run shows.

#include <exception>

#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"

namespace quarvel::crawl {
namespace {

constexpr const char* DisplayLimitText =
    "!!!---数据显示超出范围---!!!\r\r!!!---自动保存选项已关闭---!!!\r\r提取操作将会被自动停止!\r\r"
    "如果要避免出现这种情况，那么你必须在“查看”菜单中选中“自动保存”选项";

}  // namespace

TCrawlEngine::TCrawlEngine(ui::Services& services, state::CrawlState& state,
                           state::TClientList& clients, state::THttpCliFactory& factory)
    : services_(services),
      state_(state),
      factory_(factory),
      applier_(state, *this),
      downloads_(clients, state.DownloadSession.RunningThreads),
      hosts_(services, [this](const std::string& url) { HostCooled(url); }),
      pool_(services) {}

TCrawlEngine::~TCrawlEngine() {
  hosts_.Clear();
  // Clients still running must not call back into a dead engine.
  downloads_.DetachAll();
}

void TCrawlEngine::Ignoring(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& error) {
    ++ignoredErrors_;
    lastIgnoredError_ = error.what();
  } catch (...) {
    ++ignoredErrors_;
    lastIgnoredError_ = "unknown error";
  }
}

void TCrawlEngine::Later(std::function<void()> step) {
  services_.Post([this, alive = std::weak_ptr<char>(alive_), step = std::move(step)] {
    if (!alive.expired()) Ignoring(step);
  });
}

bool TCrawlEngine::SetState(TRunState state) {
  if (!MoveAllowed(runState_, state)) return false;
  const TRunPhase was = Phase();
  runState_ = state;
  if (Phase() != was) events_.PhaseChanged.Emit(Phase());
  return true;
}

void TCrawlEngine::SetSiteInProgress(bool inProgress) {
  if (siteInProgress_ == inProgress) return;
  siteInProgress_ = inProgress;
  if (!inProgress) measuringSpeed_ = false;
  events_.SiteProgressChanged.Emit(inProgress);
}

void TCrawlEngine::EndRun(TRunEndReason reason) {
  if (!RunInProgress()) return;
  // However the run ended, it ended: nothing is left to recover after a crash.
  RemoveCheckpoint();
  runFolderLock_.Release();
  SetSiteInProgress(false);
  SetState(TRunState::Idle);
  events_.RunEnded.Emit(reason);
}

void TCrawlEngine::Refuse(const std::string& text, ui::MsgKind kind) {
  events_.RunRefused.Emit(TRunNotice{text, kind});
}

void TCrawlEngine::Tell(const std::string& text, ui::MsgKind kind) {
  events_.Notice.Emit(TRunNotice{text, kind});
}

void TCrawlEngine::Show(TShownValue value, const std::string& text) {
  events_.ValueShown.Emit(value, text);
}

void TCrawlEngine::AddLogLine(const std::string& line) { events_.LogLine.Emit(line); }

void TCrawlEngine::AddFailureLine(const std::string& line) {
  AddLogLine(line);
  if (failureLines_.size() < KeptFailureLines) failureLines_.push_back(line);
}

void TCrawlEngine::ClearLog() { events_.LogCleared.Emit(); }

void TCrawlEngine::ShowQueuedCount() {
  const int queued = Frontier().QueuedCount();
  Show(TShownValue::UrlQueued, queued < 0 ? std::string("0") : CountText(queued));
}

void TCrawlEngine::ShowThreadsRunning() {
  Show(TShownValue::ThreadRunning, CountText(downloads_.Busy()));
}

// --- What an applied finding shows --------------------------------------------------------

void TCrawlEngine::LinkQueued(const std::string&) {
  Show(TShownValue::UrlQueued, CountText(Frontier().QueuedCount()));
}

void TCrawlEngine::SiteAdded(const std::string& url) {
  Show(TShownValue::SitesWaiting, CountText(state_.ExternalUrlCount));
  if (state_.FromSearchEngines) events_.EmailLogLine.Emit(url);
}

void TCrawlEngine::UrlSaved(const std::string&) {
  Show(TShownValue::UrlsSaved, CountText(state_.SavedUrlCount));
}

void TCrawlEngine::AddressAccepted(const std::string& address, const std::string& pageUrl,
                                   const std::string& title) {
  Show(TShownValue::EmailFound, CountText(state_.EmailCount));
  events_.EmailLogLine.Emit("Email: " + address);
  if (DisplayDataInListPanel) {
    if (state_.EmailCount > EmailDisplayLimit) {
      if (!AutoSaveData) {
        // The list is full and nothing is written: the run cannot keep what it finds, and
        // ends with this site (a paused run is held already).
        Tell(DisplayLimitText, ui::MsgKind::Warning);
        SetState(TRunState::RunEnding);
      }
    } else {
      events_.AddressListed.Emit(TAddressRow{address, pageUrl, title});
    }
  }
  ApplyFirstAddressRule();
}

// Leave the site once it has given one address.
void TCrawlEngine::ApplyFirstAddressRule() {
  const state::ExtractionSettings& s = *state_.Settings;
  if (!s.ExternalURL_StopSiteOnFirstEMailFound) return;
  if (!(state_.FromURLFile || (!state_.OnStartSource && !s.ProcessOnlyFirstHTMLPage))) return;
  if (s.ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow &&
      !SiteDownloadsAborted(runState_)) {
    StopSite();
  } else {
    SetState(SiteEndFrom(runState_));
  }
}

// --- What the data-file writer needs ----------------------------------------------------------

std::uint32_t TCrawlEngine::TickCount() { return services_.TickCount(); }
void TCrawlEngine::PushWaitCursor() { services_.PushWaitCursor(); }
void TCrawlEngine::PopWaitCursor() { services_.PopWaitCursor(); }
void TCrawlEngine::AddUrlLogLine(const std::string& line) { AddLogLine(line); }

}  // namespace quarvel::crawl
