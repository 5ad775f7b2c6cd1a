// The request cycle: one HTTP client per download, from its start through its events to its
// release, the refilling of free slots from URLQueue, and the two watch timers.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "analysis/link_rules.h"
#include "analysis/local_name.h"
#include "analysis/page_analysis.h"
#include "analysis/result_pages.h"
#include "analysis/url_model.h"
#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/list_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "settings/extraction_settings.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

namespace {

constexpr const char* PausedCaption = "继续";

std::string LowerExtension(const std::string& name) {
  return base::LowerAscii(analysis::ExtractFileExt(name));
}

void DeleteFile(const fs::path& file) {
  std::error_code ec;
  if (!file.empty()) fs::remove(file, ec);
}

}  // namespace

std::filesystem::path TCrawlEngine::LocalFileOf(const std::string& url) {
  return fs::path(analysis::LocalFileOf(ctx_, url));
}

void TCrawlEngine::StartDownload(const std::string& url) {
  state::TDownloadSession& s = state_.DownloadSession;
  if (s.RunningThreads >= s.MaxThreads) return;
  // The slot is taken before pending messages are processed: a handler that runs meanwhile
  // sees this download as active, so it neither gives the slot away again nor ends the site
  // (or the run) under a download that is about to start.
  s.RunningThreads += 1;
  services_.ProcessMessages();

  clients_.push_back(factory_.Create());
  state::THttpCli& client = *clients_.back();
  client.URL = url;
  if (!state_.CredentialsServer.empty() && analysis::IsSameServer(url, state_.CredentialsServer)) {
    client.Username = s.UserName;
    client.Password = s.Password;
  }
  client.Proxy = s.ProxyAddress;
  client.ProxyPort = s.ProxyPort;
  client.ProxyUsername = s.ProxyUserName;
  client.ProxyPassword = s.ProxyPassword;
  if (!s.Agent.empty()) client.Agent = s.Agent;
  // The request-status check looks only every 30 seconds and cannot see a server that drips
  // bytes: the client holds every download to the time-out itself.
  client.TimeOut = s.CheckRequestTimeOut ? s.RequestTimeOut : 0;
  client.LastActivity = services_.Now();
  client.OnHeaderBegin = [this](state::THttpCli& c) { HttpCli1HeaderBegin(c); };
  client.OnHeaderData = [this](state::THttpCli& c) { HttpCli1HeaderData(c); };
  client.OnDocBegin = [this](state::THttpCli& c) { HttpCli1DocBegin(c); };
  client.OnDocData = [this](state::THttpCli& c, const char* data, std::size_t n) {
    HttpCli1DocData(c, data, n);
  };
  client.OnDocEnd = [this](state::THttpCli& c) { HttpCli1DocEnd(c); };
  client.OnRequestDone = [this](state::THttpCli& c, int type, int error) {
    HttpCli1RequestDone(c, type, error);
  };

  ShowThreadsRunning();
  client.GetASync();

  if (state_.ProcessOnlyFirstHTMLPage &&
      !(state_.InteliSpidering && !ContactSearchAddress.empty() &&
        url.find(ContactSearchAddress) != std::string::npos)) {
    AddLogLine(url);
  }
}

void TCrawlEngine::ReleaseClient(state::THttpCli& client) {
  CloseStream(client);
  downloads_.erase(&client);
  for (auto it = clients_.begin(); it != clients_.end(); ++it) {
    if (it->get() != &client) continue;
    // The client's own event is still on the stack: free it once that has returned.
    released_.push_back(std::move(*it));
    clients_.erase(it);
    break;
  }
  state_.DownloadSession.RunningThreads -= 1;
  ShowThreadsRunning();
}

void TCrawlEngine::DispatchDownloads() {
  state::TDownloadSession& s = state_.DownloadSession;
  // A URL that is dropped (blank, an excluded file type, a file that cannot be created) does
  // not use up a slot: the loop goes on with the next waiting URL until the free slots are
  // filled or the queue is empty, so a site never ends with URLs still waiting.
  while (!(state_.SiteStopInProgress || state_.StopSiteRequested || state_.StopAllRequested)) {
    if (s.RunningThreads >= s.MaxThreads) return;
    if (s.URLQueue.Empty()) {
      ShowQueuedCount();
      return;
    }
    if (s.QueuedCount > 0) s.QueuedCount -= 1;
    ShowQueuedCount();
    const std::string url = s.URLQueue.TakeFront();
    if (base::Trim(url).empty()) continue;
    const fs::path file = LocalFileOf(url);
    if (file.empty()) continue;
    if (!analysis::PassesFileTypeFilter(s, LowerExtension(file.filename().string()))) continue;
    if (!base::CanCreateFile(file.string())) {
      if (RunFolderMissing()) {
        StopForLostRunFolder();
        return;
      }
      continue;
    }
    StartDownload(url);
  }
}

void TCrawlEngine::HttpCli1HeaderBegin(state::THttpCli& sender) {
  Ignoring([&] {
    if (state_.ResponseSeen == 0) state_.ResponseSeen = 1;
    if (state_.ProcessOnlyFirstHTMLPage) return;
    const std::string& url = sender.URL;
    std::string line;
    if (state_.DownloadSession.PagesReadThisSite == 0) {
      line = url;
    } else {
      const std::size_t cut = base::LowerAscii(url).find(state_.SiteRootLower) != std::string::npos
                                  ? state_.SiteRoot.size()
                                  : analysis::UrlPrefix(url, 1).size();
      line = cut < url.size() ? url.substr(cut, 500) : std::string();
    }
    AddLogLine(line);
  });
}

void TCrawlEngine::HttpCli1HeaderData(state::THttpCli& sender) { sender.LastActivity = services_.Now(); }

void TCrawlEngine::HttpCli1DocBegin(state::THttpCli& sender) {
  sender.LastActivity = services_.Now();
  Ignoring([&] {
    const fs::path file = FileForDocument(sender);
    auto stream = std::make_unique<std::ofstream>();
    if (!file.empty()) stream->open(file, std::ios::binary | std::ios::trunc);
    if (!stream->is_open()) {
      sender.Abort();
      if (RunFolderMissing()) StopForLostRunFolder();
      return;
    }
    sender.RcvdStream = stream.get();
    downloads_[&sender] = {file, std::move(stream)};
  });
}

void TCrawlEngine::HttpCli1DocData(state::THttpCli& sender, const char*, std::size_t length) {
  sender.LastActivity = services_.Now();
  const auto n = static_cast<std::int64_t>(length);
  state_.DownloadSession.BytesReadThisSite += static_cast<int>(n);
  state_.ResponseSeen += n;
  state_.TotalBytesReceived += n;
  view_.txtTrafficReceived.SetText(CountText(state_.TotalBytesReceived));
  if (!view_.Timer_DataTransferSpeed.Enabled()) {
    view_.Timer_DataTransferSpeed.SetEnabled(true);
    state_.SpeedIntervalBytes = 0;
  }
  state_.SpeedIntervalBytes += n;
  if (sender.RcvdCount() > DocumentSizeCap) sender.Abort();
}

void TCrawlEngine::HttpCli1DocEnd(state::THttpCli& sender) { CloseStream(sender); }

void TCrawlEngine::HttpCli1StateChange(state::THttpCli&) {}

void TCrawlEngine::CloseStream(state::THttpCli& client) {
  client.RcvdStream = nullptr;
  if (const auto it = downloads_.find(&client); it != downloads_.end()) it->second.Stream.reset();
}

fs::path TCrawlEngine::FileForDocument(state::THttpCli& client) {
  fs::path file = LocalFileOf(client.URL);
  if (file.empty()) return file;
  file += ".part" + std::to_string(++downloadSerial_);
  return file;
}

// A page the run keeps takes its local name once it has been read.
void TCrawlEngine::KeepPage(const fs::path& file, const std::string& url) {
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return;
  const fs::path localFile = LocalFileOf(url);
  if (!localFile.empty()) fs::rename(file, localFile, ec);
}

void TCrawlEngine::HttpCli1RequestDone(state::THttpCli& sender, int, int) {
  released_.clear();
  if (state_.ResponseSeen == 0) {
    RefusedFirstResponse(sender);
    return;
  }

  std::string url;
  fs::path file;
  bool isContactResult = false;
  bool isPage = false;
  const bool paused = HandleResponse(sender, url, file, isPage, isContactResult);
  if (paused) return;

  Ignoring([&] {
    if (isPage && state_.DownloadSession.Filter_Text_ON &&
        !state_.DownloadSession.Filter_Text.Empty()) {
      isPage = PassesTextFilter(file);
    }
  });
  Ignoring([&] { Analyse(url, file, isPage, isContactResult); });
  Ignoring([&] { ApplySiteLimits(); });
  Ignoring([&] { QueueContactSearch(url); });
  Ignoring([&] { DispatchDownloads(); });
  Ignoring([&] { FlushOnePagePerSite(); });
  if (state_.DownloadSession.RunningThreads > 0) {
    Ignoring([&] { CommonTail(); });
  } else {
    Ignoring([&] { EndOfSiteStep(); });
    Ignoring([&] { CommonTail(); });
  }
}

// Steps up to the release: the file of the response is kept as a page or discarded, and the
// client always leaves ClientList. Returns whether the run is paused (nothing more to do).
bool TCrawlEngine::HandleResponse(state::THttpCli& sender, std::string& url, fs::path& file,
                                  bool& isPage, bool& isContactResult) {
  state::TDownloadSession& s = state_.DownloadSession;
  Ignoring([&] {
    CloseStream(sender);
    url = sender.URL;
    // The page test reads the extension of the URL's local name; the document itself is in
    // the file this download wrote, if its document began at all.
    const fs::path localFile = LocalFileOf(url);
    if (const auto it = downloads_.find(&sender); it != downloads_.end()) file = it->second.Path;
    isContactResult = !state_.FromSearchEngines && state_.InteliSpidering &&
                      !ContactSearchAddress.empty() &&
                      analysis::IsSearchQueryUrl(url, ContactSearchAddress);
    if (view_.btnPause.Caption() == PausedCaption || state_.SiteStopInProgress ||
        state_.StopSiteRequested || state_.StopAllRequested) {
      DeleteFile(file);
      return;
    }
    const std::int64_t size = file.empty() ? -1 : base::FileSizeOf(file.string());
    if (size >= 0) {
      s.PagesReadThisSite += 1;
      view_.txtURLProcessed.SetText(CountText(s.PagesReadThisSite));
      state_.TotalPagesRead += 1;
      view_.txtTotalPageRead.SetText(CountText(state_.TotalPagesRead));
      const std::string ext = LowerExtension(localFile.filename().string());
      isPage = (base::LowerAscii(sender.ContentType()).find("text/html") != std::string::npos ||
                base::OccursIn(ext, state_.PageExtensions)) &&
               !base::OccursIn(ext, state_.ImageExtensions);
      if (isPage && size > DocumentSizeCap && s.QueuedCount > 0) {
        isPage = false;
        DeleteFile(file);
      }
    } else if (!state_.FromSearchEngines && settings_->ShowAllErrorSites && !isContactResult) {
      const std::string site = base::LowerAscii(analysis::UrlFolder(url));
      const auto& items = view_.ListBox_InactiveSites.Items();
      if (std::find(items.begin(), items.end(), site) == items.end()) {
        view_.ListBox_InactiveSites.Add(site);
      }
    }
  });
  ReleaseClient(sender);
  if (!isPage) DeleteFile(file);
  return view_.btnPause.Caption() == PausedCaption;
}

bool TCrawlEngine::PassesTextFilter(const fs::path& file) {
  std::string text;
  if (!base::CanOpenFile(file.string()) || !base::ReadFileBytes(file.string(), text)) {
    return false;
  }
  text = base::LowerAscii(text);
  const state::UrlList& lines = state_.DownloadSession.Filter_Text;
  const auto occurs = [&](const std::string& line) {
    return !line.empty() && text.find(line) != std::string::npos;
  };
  if (state_.DownloadSession.TextMatchAny) return std::any_of(lines.begin(), lines.end(), occurs);
  return std::all_of(lines.begin(), lines.end(), occurs);
}

void TCrawlEngine::Analyse(const std::string& url, const fs::path& file, bool isPage,
                           bool isContactResult) {
  state::TDownloadSession& s = state_.DownloadSession;
  std::string resultText;
  if (!isPage) {
    // A page that failed a test still gives its links, never its addresses.
    const bool extractEmail = s.ExtractEmail;
    s.ExtractEmail = false;
    try {
      analysis::AnalysePage(ctx_, url, file.string(), resultText);
    } catch (...) {
      s.ExtractEmail = extractEmail;
      throw;
    }
    s.ExtractEmail = extractEmail;
  } else if (!isContactResult) {
    analysis::AnalysePage(ctx_, url, file.string(), resultText);
  }
  // The analysis deletes the pages it reads when the run does not keep them, and a page that
  // failed a test went before it; only a contact query's result page is left to us.
  if (isPage && isContactResult) {
    analysis::ParseResultPage(ctx_, file.string(), true, url);
    s.QueuedCount = static_cast<int>(s.URLQueue.Count());
    ShowQueuedCount();
    if (state_.DeleteDownloadedFiles) DeleteFile(file);
  }
  if (isPage && !state_.DeleteDownloadedFiles) KeepPage(file, url);
}

void TCrawlEngine::ApplySiteLimits() {
  const state::TDownloadSession& s = state_.DownloadSession;
  if (!state_.ProcessOnlyFirstHTMLPage && s.Depth == 1 && s.PagesReadThisSite > DepthOnePageCap) {
    state_.StopSiteRequested = true;
  }
  if (s.ProcessMaxPageVisit > 1 && s.PagesReadThisSite >= s.ProcessMaxPageVisit) {
    state_.StopSiteRequested = true;
  }
  if (state_.StopBigBlackHoleSites && !state_.FromSearchEngines &&
      !state_.ProcessOnlyFirstHTMLPage &&
      s.PagesReadThisSite > state_.PageReadCountOfStopBigBlackHoleSites) {
    state_.StopSiteRequested = true;
  }
}

void TCrawlEngine::QueueContactSearch(const std::string& url) {
  if (ContactSearchAddress.empty() || state_.FromSearchEngines || state_.StopQueueing ||
      !state_.InteliSpidering || analysis::IsSearchQueryUrl(url, ContactSearchAddress)) {
    return;
  }
  const std::string host = base::LowerAscii(analysis::HostOf(url));
  state::TDownloadSession& s = state_.DownloadSession;
  if (!s.InteliSpiderHosts.AddUnique(host)) return;
  if (s.ExtractEmail) {
    s.URLQueue.InsertFront(ContactSearchAddress + "search?q=+contact+OR+email+site:" + host +
                           "&btnG=Google+Search");
  }
}

void TCrawlEngine::FlushOnePagePerSite() {
  const state::TDownloadSession& s = state_.DownloadSession;
  if (state_.ProcessOnlyFirstHTMLPage && s.ExtractEmail && s.PagesReadThisSite % EmailFlushPeriod == 0 &&
      !s.PendingEmails.Empty()) {
    SavePending(true);
  }
}

// No server has answered since the program started: the run stops at once.
void TCrawlEngine::RefusedFirstResponse(state::THttpCli& sender) {
  ReleaseClient(sender);
  view_.btnStop.SetEnabled(false);
  SetIdleCheck(false);
  view_.btnStopEnitreExtraction.SetEnabled(false);
  view_.btnPause.SetEnabled(false);
  view_.mnuStopQueueURL.SetEnabled(false);
  view_.btnNew.SetEnabled(true);
  view_.txtThreadRunning.SetText("0");
  if (state_.TotalPagesRead == 0) {
    view_.Memo1.Clear();
    view_.Memo1.Add("连接网站时出现错误: " + state_.SiteRoot);
    RemoveEmptyRunFolder();
  }
  if (clients_.empty()) EndRun();
}

void TCrawlEngine::Timer_CheckRequestStatusTimer() {
  if (!view_.btnStop.Enabled() || !state_.DownloadSession.CheckRequestTimeOut) {
    SetIdleCheck(false);
    return;
  }
  const auto now = services_.Now();
  for (const auto& client : clients_) {
    if (client->AbortedByTimeout) continue;
    const auto idle =
        std::chrono::duration_cast<std::chrono::seconds>(now - client->LastActivity).count();
    if (idle >= state_.DownloadSession.RequestTimeOut) {
      client->AbortedByTimeout = true;
      Ignoring([&] { client->Abort(); });
    }
  }
}

void TCrawlEngine::Timer_DataTransferSpeedTimer() {
  if (!view_.btnStop.Enabled()) {
    view_.Timer_DataTransferSpeed.SetEnabled(false);
    return;
  }
  const double seconds = view_.Timer_DataTransferSpeed.Interval() / 1000.0;
  const double speed = static_cast<double>(state_.SpeedIntervalBytes) / seconds / 1024.0;
  char text[32];
  std::snprintf(text, sizeof text, "%6.1f", speed);
  view_.txtTransferSpeed.SetText(base::Trim(text) + " Kbps");
  state_.SpeedIntervalBytes = 0;
}

}  // namespace quarvel::crawl
