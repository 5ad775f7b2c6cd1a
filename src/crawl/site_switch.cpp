// The end of a site and what follows it: the pending lists go to their files, the run moves on
// to the next external site with the external-site settings the run was confirmed with, or the
// run is complete.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "analysis/url_routines.h"
#include "base/text_compare.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "output/data_files.h"
#include "output/folder_sets.h"
#include "settings/external_site_settings.h"
#include "ui/shell_open.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

void TCrawlEngine::StartSite() {
  site_ = std::make_unique<TSiteCrawl>(state_.DownloadSession.MainURL, state_.TotalPagesRead,
                                       std::exchange(state_.Unwritten, {}),
                                       std::exchange(state_.SiteFrontier, {}));
}

void TCrawlEngine::EndSite() {
  if (site_) {
    state_.Unwritten = site_->TakeUnwritten();
    state_.SiteFrontier = site_->TakeFrontier();
  }
  site_.reset();
}

const std::string& TCrawlEngine::SiteMainURL() const {
  return site_ ? site_->MainURL() : state_.DownloadSession.MainURL;
}

state::TSiteFrontier& TCrawlEngine::Frontier() {
  return site_ ? site_->Frontier() : state_.SiteFrontier;
}

const state::TSiteFrontier& TCrawlEngine::Frontier() const {
  return site_ ? site_->Frontier() : state_.SiteFrontier;
}

state::TSitePending& TCrawlEngine::Pending() { return site_ ? site_->Pending() : state_.Unwritten; }

const state::TSitePending& TCrawlEngine::Pending() const {
  return site_ ? site_->Pending() : state_.Unwritten;
}

void TCrawlEngine::SavePending(bool emails) { WritePending(emails, true); }

void TCrawlEngine::SavePendingSoFar(bool emails) { WritePending(emails, false); }

void TCrawlEngine::WritePending(bool emails, bool closeBatch) {
  const output::TWriteResult result =
      !site_ ? WritePendingBlock(state_, state_.Unwritten, SiteMainURL(), emails,
                                 closeBatch, *this)
      : closeBatch ? site_->WriteBatch(state_, emails, *this)
                   : site_->WriteSoFar(state_, emails, *this);
  if (!result.Ok) NoteWriteFailure(result);
}

void TCrawlEngine::NoteWriteFailure(const output::TWriteResult& result) {
  // A lost run folder is the cause of every later failure and stays the one reported.
  if (runFolderLost_) return;
  writeFailure_ = output::WriteFailureLine(result) + " -------|";
  if (RunFolderMissing()) StopForLostRunFolder();
}

bool TCrawlEngine::RunFolderMissing() const {
  std::error_code ec;
  const std::string& folder = state_.DownloadSession.SaveInFolder;
  return !folder.empty() && !fs::is_directory(folder, ec);
}

// Nothing more can be kept: the run stops as the whole-run stop does, keeping its queue and
// whatever is still pending, and says why.
void TCrawlEngine::StopForLostRunFolder() {
  if (runFolderLost_) return;
  SetState(TRunState::RunStopping);
  runFolderLost_ = true;
  const std::string line = "|------文件夹 " + state_.DownloadSession.SaveInFolder +
                           " 已不存在 (" + std::strerror(ENOENT) + ")，提取已停止 -------|";
  writeFailure_ = line;
  AddLogLine(line);
  for (const auto& client : downloads_.Clients()) Ignoring([&] { client->Abort(); });
}

std::size_t TCrawlEngine::UnwrittenAddresses() const { return Pending().UnwrittenAddresses(); }

std::size_t TCrawlEngine::UnwrittenUrls() const { return Pending().UnwrittenUrls(); }

void TCrawlEngine::EndOfSiteStep() {
  SetSiteInProgress(false);
  // A batch that cannot be written must not keep the site switch or the end of the run from
  // happening; the writer keeps the batch pending and logs the failure.
  if (state_.Settings->ExtractEmail && !Pending().PendingEmails.Empty()) {
    Ignoring([&] { SavePending(true); });
  }
  if (state_.Settings->ExtractExternalURL && !Pending().PendingURLs.Empty()) {
    Ignoring([&] { SavePending(false); });
  }
  // A late step of a site whose switch has dropped it already has nothing more to say.
  if (!site_) return;
  if (site_->BytesRead() > 0) {
    Show(TShownValue::ThreadRunning, "0");
  } else if (state_.TotalPagesRead == 0) {
    // A site stopped before any server answered did not fail to connect.
    if (!StopRequested()) {
      AddFailureLine("连接网站时出现错误: " + site_->Folders().SiteRoot);
      startYieldedNothing_ = true;
    }
    RemoveEmptyRunFolder();
  }
}

void TCrawlEngine::CommonTail() {
  SetSiteInProgress(downloads_.Busy() > 0);
  if (siteInProgress_ || siteSwitching_) return;
  // The switch runs as an event of its own once the window has shown the site as ended, so
  // that a stop clicked meanwhile decides where the run goes.
  siteSwitching_ = true;
  Later([this] { SwitchSite(); });
}

void TCrawlEngine::SwitchSite() {
  siteSwitching_ = false;
  if (!RunInProgress()) return;
  ShowQueuedCount();
  events_.SiteFinished.Emit();
  const bool follow = state_.Settings->FollowExternalURL;
  const bool readMany = site_ && site_->PagesRead() > 10;
  EndSite();
  if (readMany || (!state_.Frontier.Sites().Empty() && follow)) {
    // The pending lists were emptied by their writes just before; whatever they still hold
    // is a batch whose write failed, and it stays for the next write instead of being lost.
    Frontier().ClearSite();
    state_.SearchEngineDomains.Clear();
  }
  if (state_.FromSearchEngines && state_.Settings->ExtractExternalURL &&
      !state_.Settings->ExtractEmail) {
    SetState(TRunState::RunEnding);
  }
  if (!RunStopRequested(runState_) && follow && !state_.Frontier.Sites().Empty()) {
    NextExternalSite();
  } else if (RunStopRequested(runState_)) {
    state_.Frontier.ClearSites();
  }
  // Sites wait only for a run that follows them: a run reopened without following external
  // sites completes with its own queue.
  if (siteInProgress_ || (!state_.Frontier.Sites().Empty() && state_.Settings->FollowExternalURL)) {
    return;
  }
  CompleteRun();
}

void TCrawlEngine::NextExternalSite() {
  state_.OnStartSource = false;
  state_.FromSearchEngines = false;
  UseSettings(settings::NextSiteSettings(externalSites_, *state_.Settings, state_.FromURLFile));
  Show(TShownValue::UrlProcessed, "0");
  Show(TShownValue::UrlQueued, "0");
  Frontier().ResetCount();
  Show(TShownValue::CurrentSite, "");
  ClearLog();
  events_.EmailLogCleared.Emit();
  siteSwitching_ = true;
  Later([this] { StartNextSite(); });
}

void TCrawlEngine::StartNextSite() {
  siteSwitching_ = false;
  if (!RunInProgress()) return;
  state::TDownloadSession& s = state_.DownloadSession;
  // With no site left the run is complete, as it is when the site that ended was its last.
  if (!RemoveDoNotExtractSites(state_.Settings->Filter_mem_DonotExtractSites)) {
    CompleteRun();
    return;
  }

  // The stop of the site before is over: the next one runs.
  SetState(TRunState::Running);
  s.MainURL = state_.Frontier.TakeSite();
  StartSite();
  const std::string& mainUrl = site_->MainURL();
  Frontier().MarkSeen(mainUrl);
  StartOrQueue(mainUrl);
  SetSiteInProgress(true);
  Show(TShownValue::CurrentSite, mainUrl);
  if (state_.ExternalUrlCount > 0) {
    state_.ExternalUrlCount -= 1;
    Show(TShownValue::SitesWaiting, CountText(state_.ExternalUrlCount));
  }
  if (state_.Settings->ProcessOnlyFirstHTMLPage) {
    // One page per site from here on: the waiting sites become one flat queue.
    Show(TShownValue::SitesWaiting, "0");
    Frontier().StartWithSites(mainUrl, state_.Frontier.TakeAllSites());
    ShowQueuedCount();
    Show(TShownValue::CurrentSite, "");
  }
}

// Drops the waiting sites the user never wants data from; false when none is left.
bool TCrawlEngine::RemoveDoNotExtractSites(const std::string& exclude) {
  if (!exclude.empty()) {
    ui::WaitCursor wait(services_);
    state_.Frontier.KeepSites([&](const std::string& site) {
      return exclude.find(base::LowerAscii(analysis::SiteDomainOf(site))) == std::string::npos;
    });
  }
  return !state_.Frontier.Sites().Empty();
}

void TCrawlEngine::CompleteRun() {
  // A handler that processed messages may find the run already completed by another one.
  if (!RunInProgress()) return;
  const state::TDownloadSession& s = state_.DownloadSession;
  const bool stopped = StopRequested();
  // A run whose start yielded nothing (refused, unreachable, a certificate that failed) reached
  // no server, as one refused at its first request: it is not complete, keeps its extraction
  // log and does not open its folder.
  const bool noServer = !stopped && startYieldedNothing_ && state_.TotalPagesRead == 0;
  ClearLog();
  if (!noServer) AddLogLine("提取已完成!");
  // Whatever the data files lack is said once more where the user looks last.
  if (UnwrittenAddresses() > 0 || UnwrittenUrls() > 0 || runFolderLost_) {
    AddLogLine(writeFailure_);
    AddLogLine("|------" + CountText(UnwrittenAddresses()) + " 个地址和 " +
               CountText(UnwrittenUrls()) + " 个 URL 未能写入文件 -------|");
  }
  // So do the connections that failed, which the site switches took out of the log.
  for (const std::string& line : failureLines_) AddLogLine(line);
  Show(TShownValue::UrlQueued, "");
  Show(TShownValue::UrlProcessed, "");
  Show(TShownValue::CurrentSite, "");
  if (noServer) {
    EndRun(TRunEndReason::NoServer);
    return;
  }
  std::error_code ec;
  if (!s.SaveInFolder.empty() && fs::is_directory(s.SaveInFolder, ec)) {
    ui::OpenWithShell(services_, s.SaveInFolder);
    if (!stopped) CleanExtractionLog();
  }
  completed_ = true;
  EndRun(stopped ? TRunEndReason::Stopped : TRunEndReason::Completed);
}

// A run that went to its natural end no longer needs its extraction log.
void TCrawlEngine::CleanExtractionLog() {
  const fs::path log = fs::path(state_.DownloadSession.SaveInFolder) / "Extraction_log";
  output::RemoveReplacementLeftovers(log.string() + "/");
  std::error_code ec;
  if (!fs::exists(log, ec)) return;
  for (const char* name :
       {"Extraction.log", "AllURLList.txt", "URLsNotDownloaded.txt", "ExternalSiteList.txt"}) {
    fs::remove(log / name, ec);
  }
  if (fs::is_empty(log, ec)) fs::remove(log, ec);
}

void TCrawlEngine::RemoveEmptyRunFolder() {
  const std::string& folder = state_.DownloadSession.SaveInFolder;
  std::error_code ec;
  if (!folder.empty() && fs::is_directory(folder, ec) && fs::is_empty(folder, ec)) {
    fs::remove(folder, ec);
  }
}

}  // namespace quarvel::crawl
