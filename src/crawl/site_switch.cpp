// The end of a site and what follows it: the pending lists go to their files, the run moves on
// to the next external site with the external-site settings as they stand in the dialog, or
// the run is complete.

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/text_compare.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/main_window_sink.h"
#include "output/data_files.h"
#include "settings/capture_text.h"
#include "settings/new_session_form.h"
#include "ui/shell_open.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

void TCrawlEngine::SavePending(bool emails) {
  state::TDownloadSession& s = state_.DownloadSession;
  const output::TWriteResult result =
      emails ? output::SavePendingList(state_, s.PendingEmails,
                                       s.SaveInFolder + output::EmailFileName, output::EmailsKind,
                                       *sink_)
             : output::SavePendingList(state_, s.PendingURLs, s.SaveInFolder + output::UrlFileName,
                                       output::UrlsKind, *sink_);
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
  runFolderLost_ = true;
  const std::string line = "|------文件夹 " + state_.DownloadSession.SaveInFolder +
                           " 已不存在 (" + std::strerror(ENOENT) + ")，提取已停止 -------|";
  writeFailure_ = line;
  AddLogLine(line);
  state_.StopAllRequested = true;
  for (const auto& client : clients_) Ignoring([&] { client->Abort(); });
  state_.SiteStopInProgress = true;
}

std::size_t TCrawlEngine::UnwrittenAddresses() const {
  return state_.DownloadSession.PendingEmails.Count();
}

std::size_t TCrawlEngine::UnwrittenUrls() const {
  return state_.DownloadSession.PendingURLs.Count();
}

void TCrawlEngine::EndOfSiteStep() {
  state::TDownloadSession& s = state_.DownloadSession;
  view_.btnStop.SetEnabled(false);
  SetIdleCheck(false);
  // A batch that cannot be written must not keep the site switch or the end of the run from
  // happening; the writer keeps the batch pending and logs the failure.
  if (s.ExtractEmail && !s.PendingEmails.Empty()) Ignoring([&] { SavePending(true); });
  if (state_.ExtractExternalURL && !s.PendingURLs.Empty()) Ignoring([&] { SavePending(false); });
  if (s.BytesReadThisSite > 0) {
    view_.txtThreadRunning.SetText("0");
    StopTimers();
  } else if (state_.TotalPagesRead == 0) {
    AddLogLine("连接网站时出现错误: " + state_.SiteRoot);
    RemoveEmptyRunFolder();
  }
}

void TCrawlEngine::CommonTail() {
  state::TDownloadSession& s = state_.DownloadSession;
  view_.btnNew.SetEnabled(s.RunningThreads <= 0);
  view_.btnStop.SetEnabled(s.RunningThreads > 0);
  if (s.RunningThreads <= 0) {
    services_.ProcessMessages();
    SetIdleCheck(false);
    ShowQueuedCount();
    StopTimers();
    if (s.PagesReadThisSite > 10 || (!state_.ExternalSiteList.Empty() && state_.FollowExternalURL)) {
      // The pending lists were emptied by their writes just before; whatever they still hold
      // is a batch whose write failed, and it stays for the next write instead of being lost.
      for (state::UrlList* list : {&s.URLQueue, &s.AllURLList, &state_.SearchEngineDomains}) {
        list->Clear();
      }
    }
    if (state_.FromSearchEngines && state_.ExtractExternalURL && !s.ExtractEmail) {
      state_.StopAllRequested = true;
    }
    if (!state_.StopAllRequested && state_.FollowExternalURL && !state_.ExternalSiteList.Empty()) {
      NextExternalSite();
    } else if (state_.StopAllRequested) {
      state_.ExternalSiteList.Clear();
    }
  }
  if (view_.btnStop.Enabled() || !state_.ExternalSiteList.Empty()) return;
  CompleteRun();
}

void TCrawlEngine::NextExternalSite() {
  state::TDownloadSession& s = state_.DownloadSession;
  settings::TNewSessionForm& f = form_;
  state_.OnStartSource = false;
  state_.FromSearchEngines = false;
  if (!state_.FromURLFile) {
    state_.ExternalURL_GetBaseURLOnly =
        f.chkSpiderBaseURLOnly.Checked() && f.chkFollowExternalURL.Checked();
    const bool pageCount = f.chkProcessFirstPageOnly_ExternalSite.Checked();
    state_.ProcessOnlyFirstHTMLPage = pageCount && f.txtProcessMaxPageVisit_External.Text() == "1";
    if (pageCount && !state_.ProcessOnlyFirstHTMLPage) {
      if (const auto pages = settings::WholeNumber(f.txtProcessMaxPageVisit_External.Text())) {
        s.ProcessMaxPageVisit = *pages;
      } else {
        s.ProcessMaxPageVisit = 1;
        state_.ProcessOnlyFirstHTMLPage = true;
        f.txtProcessMaxPageVisit_External.SetText("1");
      }
    }
  }
  view_.txtURLProcessed.SetText("0");
  view_.txtUrlQueued.SetText("0");
  if (!state_.FromURLFile) s.Depth = settings::WholeNumberOr(f.txtSearchDepth_ExternalURL.Text(), 1);
  s.PagesReadThisSite = 0;
  s.QueuedCount = 0;
  s.BytesReadThisSite = 0;
  if (!state_.FromURLFile) s.StayWithinFullURL = f.chkStayWithinFullUrl_ExternalSite.Checked();
  view_.txtCurrentSite.SetText("");
  view_.Memo1.Clear();
  view_.Memo2.Clear();
  s.InteliSpiderHosts.Clear();
  state_.InteliSpidering =
      f.chkFollowExternalURL.Checked() && f.cboSpideringMode_ExternalSite.ItemIndex() == 0;
  if (state_.InteliSpidering) {
    state_.ProcessOnlyFirstHTMLPage = true;
    state_.ExternalURL_GetBaseURLOnly = true;
  }
  services_.ProcessMessages();

  if (!RemoveDoNotExtractSites(settings::CommaText(f.mem_DonotExtractSites.Lines()))) return;

  state_.StopSiteRequested = false;
  state_.SiteStopInProgress = false;
  s.MainURL = state_.ExternalSiteList.TakeFront();
  analysis::SetSiteFolders(state_, s.MainURL);
  s.AllURLList.Add(s.MainURL);
  StartDownload(s.MainURL);
  view_.btnNew.SetEnabled(false);
  view_.btnStop.SetEnabled(true);
  view_.txtCurrentSite.SetText(s.MainURL);
  SetIdleCheck(true);
  if (state_.ExternalUrlCount > 0) {
    state_.ExternalUrlCount -= 1;
    view_.txtURLFound.SetText(CountText(state_.ExternalUrlCount));
  }
  if (state_.ProcessOnlyFirstHTMLPage) {
    // One page per site from here on: the waiting sites become one flat queue.
    view_.txtURLFound.SetText("0");
    s.URLQueue.Assign(state_.ExternalSiteList.ToVector());
    state_.ExternalSiteList.Clear();
    s.AllURLList.Assign(s.URLQueue.ToVector());
    s.AllURLList.InsertFront(s.MainURL);
    s.QueuedCount = static_cast<int>(s.URLQueue.Count());
    ShowQueuedCount();
    view_.txtCurrentSite.SetText("");
  }
}

// Drops the waiting sites the user never wants data from; false when none is left.
bool TCrawlEngine::RemoveDoNotExtractSites(const std::string& exclude) {
  if (!exclude.empty()) {
    ui::WaitCursor wait(services_);
    std::vector<std::string> kept;
    for (const std::string& site : state_.ExternalSiteList) {
      if (exclude.find(base::LowerAscii(analysis::SiteDomainOf(site))) == std::string::npos) {
        kept.push_back(site);
      }
    }
    state_.ExternalSiteList.Assign(kept);
  }
  return !state_.ExternalSiteList.Empty();
}

void TCrawlEngine::CompleteRun() {
  // A handler that processed messages may find the run already completed by another one.
  if (!runInProgress_) return;
  const state::TDownloadSession& s = state_.DownloadSession;
  view_.btnStopEnitreExtraction.SetEnabled(false);
  view_.btnPause.SetEnabled(false);
  view_.mnuStopQueueURL.SetEnabled(false);
  view_.Memo1.Clear();
  view_.Memo1.Add("提取已完成!");
  // Whatever the data files lack is said once more where the user looks last.
  if (UnwrittenAddresses() > 0 || UnwrittenUrls() > 0 || runFolderLost_) {
    view_.Memo1.Add(writeFailure_);
    view_.Memo1.Add("|------" + CountText(UnwrittenAddresses()) + " 个地址和 " +
                    CountText(UnwrittenUrls()) + " 个 URL 未能写入文件 -------|");
  }
  view_.txtUrlQueued.SetText("");
  view_.txtURLProcessed.SetText("");
  view_.txtCurrentSite.SetText("");
  view_.btnSaveData.SetEnabled(view_.ListBox_InactiveSites.Count() > 0 ||
                               view_.ListView_Email.Count() > 0);
  std::error_code ec;
  if (!s.SaveInFolder.empty() && fs::is_directory(s.SaveInFolder, ec)) {
    view_.btnOpenData.SetEnabled(true);
    ui::OpenWithShell(services_, s.SaveInFolder);
    if (!state_.SiteStopInProgress && !state_.StopSiteRequested && !state_.StopAllRequested) {
      CleanExtractionLog();
    }
  }
  completed_ = true;
  EndRun();
}

// A run that went to its natural end no longer needs its extraction log.
void TCrawlEngine::CleanExtractionLog() {
  const fs::path log = fs::path(state_.DownloadSession.SaveInFolder) / "Extraction_log";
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
