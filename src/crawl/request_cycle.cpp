// The request cycle: one HTTP client per download, from its start through its events to its
// release, the refilling of free slots from URLQueue, and the two watch timers.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "analysis/link_rules.h"
#include "analysis/url_model.h"
#include "analysis/url_routines.h"
#include "base/finally.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const std::string& name) {
  return base::LowerAscii(analysis::ExtractFileExt(name));
}

}  // namespace

std::int64_t DocumentSizeCap(const state::ExtractionSettings& settings) {
  return static_cast<std::int64_t>(settings.MaxPageSize) * 1024;
}

void TCrawlEngine::StartDownload(const std::string& url) {
  if (!downloads_.HasFree(state_.Settings->MaxThreads)) return;
  // The slot is taken and the download launched in one step, with no other event between
  // them: a slot never waits without its client, which a stop could neither abort nor put back.
  downloads_.TakeSlot();
  LaunchDownload(url);
}

// The download of url on the slot taken for it.
void TCrawlEngine::LaunchDownload(const std::string& url) {
  const state::ExtractionSettings& settings = *state_.Settings;
  state::THttpCli& client = NewClient(url);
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

  if (settings.ProcessOnlyFirstHTMLPage &&
      !(settings.InteliSpidering && !ContactSearchAddress().empty() &&
        url.find(ContactSearchAddress()) != std::string::npos)) {
    AddLogLine(url);
  }
}

// A client in ClientList for url, set up with the run's connection settings.
state::THttpCli& TCrawlEngine::NewClient(const std::string& url) {
  const state::ExtractionSettings& settings = *state_.Settings;
  state::THttpCli& client = downloads_.Add(factory_.Create());
  client.URL = url;
  if (!state_.CredentialsServer.empty() && analysis::IsSameServer(url, state_.CredentialsServer)) {
    client.Username = settings.UserName;
    client.Password = settings.Password;
  }
  client.Tls = FetchedOverTls(state_, url);
  client.CertificateFile = settings.CertificateFile;
  client.Proxy = settings.ProxyAddress;
  client.ProxyPort = settings.ProxyPort;
  client.ProxyUsername = settings.ProxyUserName;
  client.ProxyPassword = settings.ProxyPassword;
  if (!settings.Agent.empty()) client.Agent = settings.Agent;
  // The request-status check looks only every 30 seconds and cannot see a server that drips
  // bytes: the client holds every download to the time-out itself.
  client.TimeOut = settings.CheckRequestTimeOut ? settings.RequestTimeOut : 0;
  client.LastActivity = services_.Now();
  return client;
}

// The client's own event is still on the stack: it is freed once that has returned.
void TCrawlEngine::ReleaseClient(state::THttpCli& client) { downloads_.Release(client); }

void TCrawlEngine::FreeSlot() {
  downloads_.FreeSlot();
  ShowThreadsRunning();
}

void TCrawlEngine::DispatchDownloads() {
  // A URL that is dropped (blank, an excluded file type, a name no file could have) does not
  // use up a slot: the loop goes on with the next waiting URL until the free slots are filled
  // or the queue is empty, so a site never ends with URLs still waiting. The run folder was
  // found writable when the run started; should it have gone since, the run stops.
  if (RunFolderMissing()) {
    StopForLostRunFolder();
    return;
  }
  // URLs of hosts that must wait go back to the front of the queue, in their order, once the
  // free slots are filled with those of other hosts.
  std::vector<std::string> waiting;
  const base::TFinally putBack([&] { Frontier().PutBack(std::move(waiting)); });
  while (!StopRequested()) {
    if (!downloads_.HasFree(state_.Settings->MaxThreads)) return;
    if (Frontier().Queue().Empty() || waiting.size() >= MaxWaitingLookedPast) {
      ShowQueuedCount();
      return;
    }
    const std::string url = Frontier().TakeNext();
    ShowQueuedCount();
    if (base::Trim(url).empty()) continue;
    const std::string name = FileNameOf(url);
    if (name.empty()) continue;
    if (!analysis::PassesFileTypeFilter(*state_.Settings, LowerExtension(name))) continue;
    switch (state_.Settings->PoliteCrawling ? PoliteStep(url) : TPoliteStep::Go) {
      case TPoliteStep::Go:
        StartDownload(url);
        break;
      case TPoliteStep::Wait:
        waiting.push_back(url);
        break;
      case TPoliteStep::Taken:
        break;
    }
  }
}

void TCrawlEngine::HttpCli1HeaderBegin(state::THttpCli& sender) {
  Ignoring([&] {
    if (state_.ResponseSeen == 0) state_.ResponseSeen = 1;
    if (state_.Settings->ProcessOnlyFirstHTMLPage) return;
    const std::string& url = sender.URL;
    std::string line;
    if (site_->PagesRead() == 0) {
      line = url;
    } else {
      const std::size_t cut =
          base::LowerAscii(url).find(site_->Folders().SiteRootLower) != std::string::npos
              ? site_->Folders().SiteRoot.size()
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
    // A document whose page no file could hold is not taken, as if it could not be stored.
    if (FileNameOf(sender.URL).empty()) {
      sender.Abort();
      return;
    }
    downloads_.BeginDocument(sender, DocumentReserve);
  });
}

void TCrawlEngine::HttpCli1DocData(state::THttpCli& sender, const char*, std::size_t length) {
  sender.LastActivity = services_.Now();
  const auto n = static_cast<std::int64_t>(length);
  site_->BytesArrived(n);
  state_.ResponseSeen += n;
  state_.TotalBytesReceived += n;
  Show(TShownValue::TrafficReceived, CountText(state_.TotalBytesReceived));
  if (!measuringSpeed_) {
    measuringSpeed_ = true;
    state_.SpeedIntervalBytes = 0;
  }
  state_.SpeedIntervalBytes += n;
  if (sender.RcvdCount() > DocumentSizeCap(*state_.Settings)) sender.Abort();
}

void TCrawlEngine::HttpCli1DocEnd(state::THttpCli& sender) { sender.RcvdStream = nullptr; }

void TCrawlEngine::HttpCli1RequestDone(state::THttpCli& sender, int, int) {
  downloads_.FreeReleased();
  Ignoring([&] { NoteTls(sender); });
  if (state_.Settings->PoliteCrawling) Ignoring([&] { CoolAfterRequest(sender.URL); });
  // A download that a stop or a pause aborted before any server answered says nothing of the
  // server: the run ends (or waits) as a stopped one.
  if (state_.ResponseSeen == 0 && !StopRequested()) {
    RefusedFirstResponse(sender);
    return;
  }
  TResponse response;
  if (HandleResponse(sender, response)) {
    FreeSlot();
    return;
  }
  Ignoring([&] {
    const state::ExtractionSettings& settings = *state_.Settings;
    if (response.IsPage && settings.Filter_Text_ON && !settings.Filter_Text.empty()) {
      response.IsPage = PassesTextFilter(response.Body);
    }
  });
  if (!response.Analysable) {
    PageDone(response, {});
    return;
  }
  Analyse(std::move(response));
}

// The rest of the request cycle, once the findings of the response's page are applied: the
// slot is given up, the per-site limits and the contact search apply, free slots are filled,
// and the site ends with its last download.
void TCrawlEngine::PageDone(const TResponse& response, const analysis::TPageFindings& findings) {
  Ignoring([&] {
    applier_.Apply(response.Url, findings, Pending(), Frontier());
    if (response.IsPage && response.IsContactResult) {
      Frontier().Recount();
      ShowQueuedCount();
    }
    KeepPage(response);
  });
  FreeSlot();
  // A page analysed while the run is paused keeps what it found; nothing else happens until
  // the run is resumed.
  if (IsPaused()) return;
  Ignoring([&] { ApplySiteLimits(); });
  Ignoring([&] { QueueContactSearch(response.Url); });
  Ignoring([&] { DispatchDownloads(); });
  Ignoring([&] { FlushOnePagePerSite(); });
  Ignoring([&] { SaveEveryFewHundredPages(); });
  EndSiteOrGoOn();
}

// The site ends with its last download; else the run goes on.
void TCrawlEngine::EndSiteOrGoOn() {
  if (downloads_.Busy() > 0) {
    Ignoring([&] { CommonTail(); });
  } else {
    Ignoring([&] { EndOfSiteStep(); });
    Ignoring([&] { CommonTail(); });
  }
}

// A host that sent a plain request on to HTTPS is fetched over TLS from now on. A server whose
// certificate does not verify did answer: its site goes to the inactive sites with the reason
// in the URL log.
void TCrawlEngine::NoteTls(state::THttpCli& sender) {
  NoteRedirectToTls(state_, sender.URL, sender.EffectiveURL());
  const std::string failure = sender.TlsFailure();
  if (failure.empty()) return;
  if (state_.ResponseSeen == 0) state_.ResponseSeen = 1;
  AddFailureLine("HTTPS 连接失败: " + AsTheSiteHasIt(state_, sender.URL) + " (" + failure + ")");
  if (!state_.FromSearchEngines) {
    events_.SiteFailed.Emit(base::LowerAscii(analysis::UrlFolder(sender.URL)));
  }
}

// No server has answered since the program started: the run stops at once.
void TCrawlEngine::RefusedFirstResponse(state::THttpCli& sender) {
  ReleaseClient(sender);
  FreeSlot();
  SetSiteInProgress(false);
  Show(TShownValue::ThreadRunning, "0");
  if (state_.TotalPagesRead == 0) {
    ClearLog();
    AddLogLine("连接网站时出现错误: " + site_->Folders().SiteRoot);
    RemoveEmptyRunFolder();
  }
  if (downloads_.Empty()) EndRun(TRunEndReason::NoServer);
}

void TCrawlEngine::Timer_CheckRequestStatusTimer() {
  if (!siteInProgress_ || !state_.Settings->CheckRequestTimeOut) return;
  const auto now = services_.Now();
  for (const auto& client : downloads_.Clients()) {
    if (client->AbortedByTimeout) continue;
    const auto idle =
        std::chrono::duration_cast<std::chrono::seconds>(now - client->LastActivity).count();
    if (idle >= state_.Settings->RequestTimeOut) {
      client->AbortedByTimeout = true;
      Ignoring([&] { client->Abort(); });
    }
  }
}

void TCrawlEngine::Timer_DataTransferSpeedTimer() {
  if (!siteInProgress_) return;
  const double seconds = SpeedInterval.count() / 1000.0;
  const double speed = static_cast<double>(state_.SpeedIntervalBytes) / seconds / 1024.0;
  char text[32];
  std::snprintf(text, sizeof text, "%6.1f", speed);
  Show(TShownValue::TransferSpeed, base::Trim(text) + " Kbps");
  state_.SpeedIntervalBytes = 0;
}

}  // namespace quarvel::crawl
