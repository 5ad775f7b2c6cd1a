// Starting a run from its request: the reset of the crawl state, the run folder, the captured
// settings, the start list and the first downloads.

#include <algorithm>
#include <filesystem>

#include "analysis/url_routines.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"
#include "output/data_files.h"
#include "output/run_folder.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

bool TCrawlEngine::StartRun(settings::TRunRequest request) {
  // A run that is starting (its URL file being read) or going on has no second run beside it:
  // a click on "新建" while the file is read may open the dialog, whose loop reads on.
  if (StartPending() || RunInProgress()) return false;
  if (request.Reopened) return ReopenRun(request);
  if (!AcceptRun(request)) return false;
  if (!BuildStartList(request)) {
    runFolderLock_.Release();
    return false;
  }
  // A URL file is read in steps of the event loop, the last of which goes on from here.
  if (state_.Settings->SourceKind != state::SourceKind::URLFile) StartFromList();
  return true;
}

void TCrawlEngine::StartFromList() {
  StartSite();
  const std::string& mainUrl = site_->MainURL();
  output::RotateDataFiles(state_, *this);
  // Both are settled before the first download can end, so that its page is kept or deleted
  // by this run's rule and the end of the run finds "打开" in its right state.
  state_.DeleteDownloadedFiles = !KeepFilesMarkerExists();

  BeginDownloading();
  Frontier().MarkSeen(mainUrl);
  StartOrQueue(mainUrl);
  const state::SourceKind source = state_.Settings->SourceKind;
  if (source == state::SourceKind::SearchEngines) AddLogLine(mainUrl);
  SetSiteInProgress(true);
  if (source == state::SourceKind::SearchEngines ||
      (source == state::SourceKind::URLFile && state_.Settings->ProcessOnlyFirstHTMLPage)) {
    StartQueuedFront();
  }
}

bool TCrawlEngine::AcceptRun(const settings::TRunRequest& request) {
  state::TDownloadSession& s = state_.DownloadSession;
  events_.RunStarting.Emit();
  ResetForRun();

  s.MainURL = request.Settings.MainURL;
  if (!output::PrepareRunFolder(state_, request.RunFolder)) {
    Refuse(output::RunFolderWarning(s.SaveInFolder), ui::MsgKind::Warning);
    return false;
  }
  // Two runs writing into one folder would double its rows and fight over its checkpoint.
  if (!runFolderLock_.Hold(s.SaveInFolder)) {
    Refuse(output::RunFolderBusyWarning(s.SaveInFolder), ui::MsgKind::Warning);
    return false;
  }
  if (const std::string reason = output::RunFolderWriteError(s.SaveInFolder); !reason.empty()) {
    runFolderLock_.Release();
    Refuse(output::RunFolderWriteWarning(s.SaveInFolder, reason), ui::MsgKind::Warning);
    return false;
  }
  state_.RunFolderFiles = output::FilesInFolder(s.SaveInFolder);
  UseSettings(request.Settings);
  externalSites_ = request.ExternalSites;
  loggedDialog_ = request.Logged;
  s.MainURL = TakeUrl(state_, s.MainURL);
  state_.FromSearchEngines = false;
  state_.FromURLFile = false;
  state_.SearchEngineDomains.Clear();
  state_.CredentialsServer =
      state_.Settings->SourceKind == state::SourceKind::WebSite ? s.MainURL : std::string();
  return true;
}

void TCrawlEngine::BeginDownloading() {
  SetState(TRunState::Running);
  pool_.SetWorkers(std::min({services_.WorkerThreads(), MaxAnalysisWorkers,
                             static_cast<unsigned>(std::max(0, state_.Settings->MaxThreads))}));
}

// The run counters, lists and flags as a new run starts them.
void TCrawlEngine::ResetForRun() {
  state_.ExternalUrlCount = 0;
  state_.EmailCount = 0;
  state_.SavedUrlCount = 0;
  state_.TotalPagesRead = 0;
  state_.TotalBytesReceived = 0;
  state_.Frontier.ClearSites();
  state_.StopQueueing = false;
  state_.OnStartSource = true;
  Show(TShownValue::CurrentSite, "");
  ClearLog();
  events_.EmailLogCleared.Emit();

  state::ResetRunState(state_);
  hosts_.Clear();
  events_.ResultsCleared.Emit();
  // A new run starts from no run.
  SetState(TRunState::Idle);
  ignoredErrors_ = 0;
  lastIgnoredError_.clear();
  completed_ = false;
  failureLines_.clear();
  startYieldedNothing_ = false;
  runFolderLost_ = false;
  writeFailure_.clear();
  savedLog_.clear();
  site_.reset();
}

void TCrawlEngine::UseSettings(state::ExtractionSettings settings) {
  state_.Settings = std::make_shared<const state::ExtractionSettings>(std::move(settings));
}

// The start list by source. MainURL ends up as the first URL to download; one taken from
// the queue leaves it. A URL file's list is complete only once its steps have read it.
bool TCrawlEngine::BuildStartList(const settings::TRunRequest& request) {
  state::TDownloadSession& s = state_.DownloadSession;
  switch (state_.Settings->SourceKind) {
    case state::SourceKind::SearchEngines:
      state_.FromSearchEngines = true;
      if (request.KeywordsEmpty) {
        ClearLog();
        AddLogLine("未指定搜索关键字!");
        return false;
      }
      if (!ExpandSearchURLs(request.Engines)) {
        Refuse("未在搜索引擎列表对话框中选择搜索引擎!!\r请至少选择一个搜索引擎然后重试",
               ui::MsgKind::Warning);
        return false;
      }
      s.MainURL = Frontier().TakeNext();
      return true;
    case state::SourceKind::URLFile:
      state_.FromURLFile = true;
      return ReadUrlFile();
    case state::SourceKind::WebSite:
      return true;
  }
  return false;
}

// Search runs and one-page-per-site URL-file runs start the next waiting URLs at once.
void TCrawlEngine::StartQueuedFront() {
  Frontier().Recount();
  state::ExtractionSettings onePage = *state_.Settings;
  onePage.ProcessOnlyFirstHTMLPage = true;
  UseSettings(std::move(onePage));
  Show(TShownValue::CurrentSite, "");
  const int free = state_.Settings->MaxThreads - downloads_.Busy();
  for (int i = 0; i < free; ++i) {
    if (Frontier().Queue().Empty()) {
      ShowQueuedCount();
      return;
    }
    const std::string url = Frontier().TakeNext();
    ShowQueuedCount();
    StartOrQueue(url);
  }
}

bool TCrawlEngine::KeepFilesMarkerExists() {
  std::error_code ec;
  return fs::exists(services_.ProgramFileToRead(KeepFilesMarker), ec);
}

}  // namespace quarvel::crawl
