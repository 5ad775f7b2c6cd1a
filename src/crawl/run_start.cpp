// Starting a run: the dialog, the reset of the crawl state, the run folder, the captured
// settings, the start list and the first downloads.

#include <filesystem>

#include "analysis/url_routines.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/main_window_sink.h"
#include "crawl/url_log.h"
#include "output/data_files.h"
#include "output/run_folder.h"
#include "settings/capture_settings.h"
#include "settings/new_session_form.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

TCrawlEngine::TCrawlEngine(ui::Services& services, state::CrawlState& state, state::TClientList& clients,
                           state::THttpCliFactory& factory, settings::TNewSessionForm& newSessionForm,
                           TCrawlView view, TMainWindowSteps steps)
    : services_(services),
      state_(state),
      clients_(clients),
      factory_(factory),
      form_(newSessionForm),
      view_(view),
      steps_(std::move(steps)),
      settings_(std::make_unique<settings::ExtractionSettings>()),
      sink_(std::make_unique<TMainWindowSink>(services, state, view_, steps_,
                                              [this] { StopSessionNOW2Click(); })),
      ctx_{state, *sink_} {}

TCrawlEngine::~TCrawlEngine() {
  // Clients still running must not call back into a dead engine.
  for (const auto& client : clients_) {
    client->OnHeaderBegin = nullptr;
    client->OnHeaderData = nullptr;
    client->OnDocBegin = nullptr;
    client->OnDocData = nullptr;
    client->OnDocEnd = nullptr;
    client->OnRequestDone = nullptr;
    client->RcvdStream = nullptr;
  }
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

bool TCrawlEngine::RunInProgress() const { return runInProgress_; }

void TCrawlEngine::btnNewClick() {
  state::TDownloadSession& s = state_.DownloadSession;
  services_.ProcessMessages();
  if (!state_.Reopening) form_.ResetForNewRun();
  if (form_.ShowModal() != ui::ModalResult::OK) return;

  if (steps_.ShowEmailTab) steps_.ShowEmailTab();
  view_.ListBox_InactiveSites.Clear();
  services_.ProcessMessages();
  state_.ExternalUrlCount = 0;
  state_.EmailCount = 0;
  state_.SavedUrlCount = 0;
  state_.TotalPagesRead = 0;
  state_.TotalBytesReceived = 0;
  state_.ExternalSiteList.Clear();
  state_.StopQueueing = false;
  state_.OnStartSource = true;
  view_.txtCurrentSite.SetText("");
  view_.Memo1.Clear();
  view_.Memo2.Clear();

  state::FreeRunLists(state_);
  state::ResetRunState(state_);
  if (steps_.ClearResults) steps_.ClearResults();
  state_.SiteStopInProgress = false;
  state_.StopSiteRequested = false;
  state_.StopAllRequested = false;
  ignoredErrors_ = 0;
  lastIgnoredError_.clear();
  completed_ = false;
  runFolderLost_ = false;
  writeFailure_.clear();

  s.MainURL = form_.cboMainUrl.Text();
  if (!output::PrepareRunFolder(state_, form_.cboSaveFolder.Text())) {
    services_.MessageBox(output::RunFolderWarning(s.SaveInFolder), ui::MsgKind::Warning,
                         ui::MsgButtons::OK);
    return;
  }
  if (const std::string reason = output::RunFolderWriteError(s.SaveInFolder); !reason.empty()) {
    services_.MessageBox(output::RunFolderWriteWarning(s.SaveInFolder, reason),
                         ui::MsgKind::Warning, ui::MsgButtons::OK);
    return;
  }
  *settings_ = settings::CaptureSettings(form_, state_);
  state_.FromSearchEngines = false;
  state_.FromURLFile = false;
  state_.SearchEngineDomains.Clear();
  state_.CredentialsServer =
      settings_->SourceKind == settings::SourceKind::WebSite ? s.MainURL : std::string();
  if (state_.Reopening) return;

  if (!BuildStartList()) return;
  analysis::SetSiteFolders(state_, s.MainURL);
  output::RotateDataFiles(state_, *sink_);
  // Both are settled before the first download can end, so that its page is kept or deleted
  // by this run's rule and the end of the run finds "打开" in its right state.
  state_.DeleteDownloadedFiles = !KeepFilesMarkerExists();
  view_.btnOpenData.SetEnabled(false);

  runInProgress_ = true;
  s.AllURLList.Add(s.MainURL);
  StartDownload(s.MainURL);
  if (settings_->SourceKind == settings::SourceKind::SearchEngines) AddLogLine(s.MainURL);
  view_.btnNew.SetEnabled(false);
  view_.btnStop.SetEnabled(true);
  view_.mnuStopQueueURL.SetEnabled(true);
  view_.btnStopEnitreExtraction.SetEnabled(true);
  view_.btnPause.SetEnabled(true);
  SetIdleCheck(true);
  if (settings_->SourceKind == settings::SourceKind::SearchEngines ||
      (settings_->SourceKind == settings::SourceKind::URLFile && state_.ProcessOnlyFirstHTMLPage)) {
    StartQueuedFront();
  }
}

// The start list by source. MainURL ends up as the first URL to download; one taken from
// URLQueue leaves the queue.
bool TCrawlEngine::BuildStartList() {
  state::TDownloadSession& s = state_.DownloadSession;
  switch (settings_->SourceKind) {
    case settings::SourceKind::SearchEngines:
      state_.FromSearchEngines = true;
      if (form_.KeywordsEmpty()) {
        view_.Memo1.Clear();
        view_.Memo1.Add("未指定搜索关键字!");
        return false;
      }
      // The query lists of the search engines come with the engine dialog; until then no
      // engine is ever chosen.
      if (s.URLQueue.Empty()) {
        services_.MessageBox(
            "未在搜索引擎列表对话框中选择搜索引擎!!\r请至少选择一个搜索引擎然后重试",
            ui::MsgKind::Warning, ui::MsgButtons::OK);
        return false;
      }
      s.MainURL = s.URLQueue.TakeFront();
      return true;
    case settings::SourceKind::URLFile:
      state_.FromURLFile = true;
      if (!ReadUrlFile()) return false;
      s.URLQueue.TakeFront();
      return true;
    case settings::SourceKind::WebSite:
      return true;
  }
  return false;
}

// Search runs and one-page-per-site URL-file runs start the next waiting URLs at once.
void TCrawlEngine::StartQueuedFront() {
  state::TDownloadSession& s = state_.DownloadSession;
  s.QueuedCount = static_cast<int>(s.URLQueue.Count());
  state_.ProcessOnlyFirstHTMLPage = true;
  view_.txtCurrentSite.SetText("");
  const int free = s.MaxThreads - s.RunningThreads;
  for (int i = 0; i < free; ++i) {
    if (s.URLQueue.Empty()) {
      ShowQueuedCount();
      return;
    }
    if (s.QueuedCount > 0) s.QueuedCount -= 1;
    ShowQueuedCount();
    StartDownload(s.URLQueue.TakeFront());
  }
}

bool TCrawlEngine::KeepFilesMarkerExists() {
  std::error_code ec;
  return fs::exists(services_.ProgramFileToRead(KeepFilesMarker), ec);
}

void TCrawlEngine::StopSessionNOW2Click() {
  if (view_.btnPause.Caption() == "继续") return;
  for (const auto& client : clients_) Ignoring([&] { client->Abort(); });
  state_.SiteStopInProgress = true;
}

void TCrawlEngine::StopEntireExtraction() {
  if (!view_.btnStop.Enabled()) return;
  state_.StopAllRequested = true;
  StopSessionNOW2Click();
}

void TCrawlEngine::AddLogLine(const std::string& line) { AddUrlLog(view_.Memo1, line); }

void TCrawlEngine::ShowQueuedCount() {
  const int queued = state_.DownloadSession.QueuedCount;
  view_.txtUrlQueued.SetText(queued < 0 ? std::string("0") : CountText(queued));
}

void TCrawlEngine::ShowThreadsRunning() {
  view_.txtThreadRunning.SetText(CountText(state_.DownloadSession.RunningThreads));
}

void TCrawlEngine::SetIdleCheck(bool enabled) {
  view_.Timer_CheckRequestStatus.SetEnabled(enabled);
}

void TCrawlEngine::StopTimers() {
  view_.Timer_CheckRequestStatus.SetEnabled(false);
  view_.Timer_DataTransferSpeed.SetEnabled(false);
}

void TCrawlEngine::EndRun() {
  if (!runInProgress_) return;
  runInProgress_ = false;
  if (OnRunEnded) OnRunEnded();
}

}  // namespace quarvel::crawl
