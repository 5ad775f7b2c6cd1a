// Stopping the current site or the whole run, stop-and-save, pausing and resuming, and the end
// of queueing. Every command returns at once: the aborted downloads end through their own
// request-done events, which discard what they bring.

#include "analysis/url_routines.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"

namespace quarvel::crawl {

void TCrawlEngine::StopSite() {
  if (IsPaused() || !RunInProgress()) return;
  AbortSite();
}

void TCrawlEngine::AbortSite() {
  ReleaseHostWaits();
  for (const auto& client : downloads_.Clients()) Ignoring([&] { client->Abort(); });
  // A whole-run stop that aborts the site stays what it is.
  SetState(TRunState::SiteStopping);
  // Without a download left, no request-done event would ever end the site (a run without
  // download slots never has one): it ends here.
  if (siteInProgress_ && downloads_.Busy() == 0) EndSiteOrGoOn();
}

void TCrawlEngine::StopRun() {
  if (!RunInProgress()) return;
  SetState(TRunState::RunStopping);
  AbortSite();
}

void TCrawlEngine::StopAndSave() {
  if (Phase() != TRunPhase::Running && Phase() != TRunPhase::Paused) return;
  const bool saved = StopAndWriteLog();
  AbortSite();
  if (saved) ShowSavedLog();
}

bool TCrawlEngine::StopAndWriteLog() {
  // Nothing new starts and nothing that ends is taken from here on, so the log holds the run
  // exactly as it stands now.
  SetState(TRunState::StoppingAndSaving);
  PutBackDownloads(false);
  PutBackPagesAndWaits();
  return WriteExtractionLog();
}

void TCrawlEngine::ShowSavedLog() {
  Tell("搜集日志已被保存为:\r" + savedLog_, ui::MsgKind::Information);
}

void TCrawlEngine::PutBackDownloads(bool abort) {
  const state::TClientList& clients = downloads_.Clients();
  for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
    state::THttpCli& client = **it;
    // A robots.txt request is the host's, not a page of the run; it ends on its own.
    if (downloads_.IsRobots(client)) continue;
    PutBackUnlessQueued(client.URL);
    downloads_.MarkPutBack(client);
    if (abort) Ignoring([&] { client.Abort(); });
  }
}

void TCrawlEngine::PutBackPagesAndWaits() {
  for (const std::string& url : hosts_.Waiting()) PutBackUnlessQueued(url);
  for (auto it = analysing_.rbegin(); it != analysing_.rend(); ++it) {
    PutBackUnlessQueued(it->second);
    droppedAnalyses_.insert(it->first);
  }
}

void TCrawlEngine::PutBackUnlessQueued(const std::string& url) {
  if (!Frontier().Queue().Contains(url)) Frontier().PutFront(url);
}

bool TCrawlEngine::NothingToPause() {
  if (!Frontier().Queue().Empty()) return false;
  Tell("无法暂停! 队列中没有 URL。", ui::MsgKind::Information);
  return true;
}

void TCrawlEngine::Pause() {
  if (!NothingToPause()) HoldRun();
}

bool TCrawlEngine::Resume() { return NothingToPause() || GoOnWithRun(); }

void TCrawlEngine::HoldRun() {
  // A run that is stopping is not held up.
  if (Phase() != TRunPhase::Running) return;
  SetState(PausedFrom(runState_));
  // Pages being analysed keep their findings: they were read whole before the pause. A URL
  // waiting for its host goes back to the queue when the host has cooled down.
  PutBackDownloads(true);
  Frontier().Recount();
  ShowQueuedCount();
}

bool TCrawlEngine::GoOnWithRun() {
  // Only a paused run goes on.
  if (!IsPaused()) return true;
  SetState(ResumedFrom(runState_));
  if (Frontier().Queue().Empty()) {
    Tell("未找到 URL，URL 队列为空!", ui::MsgKind::Warning);
    return false;
  }
  // One download, and two more when two or more URLs remain; the request cycle fills the other
  // slots as these end.
  StartFromQueue(1);
  if (Frontier().Queue().Count() >= 2) StartFromQueue(2);
  Frontier().Recount();
  ShowQueuedCount();
  return true;
}

// A URL is taken only for a free slot: downloads aborted by the pause may still hold theirs,
// and a URL taken without one would be lost. One whose host must wait goes back to the front
// and starts with the dispatch.
void TCrawlEngine::StartFromQueue(int count) {
  state::TSiteFrontier& frontier = Frontier();
  while (count > 0 && !frontier.Queue().Empty() && downloads_.HasFree(state_.Settings->MaxThreads)) {
    const std::string url = frontier.TakeNext();
    if (base::Trim(url).empty()) continue;
    StartOrQueue(url);
    --count;
  }
}

void TCrawlEngine::StopQueueing() { state_.StopQueueing = true; }

// The program closes in the middle of a run: the run is kept as stop-and-save keeps it, so that
// "打开搜集" goes on with it. A run already stopping has settled its log with its stop.
void TCrawlEngine::AbandonRun() {
  if (!RunInProgress()) return;
  const bool goingOn = Phase() == TRunPhase::Running || Phase() == TRunPhase::Paused;
  const bool saved = goingOn && StopAndWriteLog();
  if (state_.Settings->ExtractEmail && !Pending().PendingEmails.Empty()) {
    Ignoring([&] { SavePending(true); });
  }
  if (state_.Settings->ExtractExternalURL && !Pending().PendingURLs.Empty()) {
    Ignoring([&] { SavePending(false); });
  }
  // The log holds the run now; without it, the checkpoint stays for the next start to offer.
  if (saved || !goingOn) RemoveCheckpoint();
  if (saved) ShowSavedLog();
}

}  // namespace quarvel::crawl
