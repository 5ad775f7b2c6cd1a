// Polite crawling: each host's robots.txt is read once per run before its first page, a URL it
// refuses is dropped with a line in the URL log, and two requests to one host are at least the
// host delay (or the robots.txt Crawl-delay, when longer) apart. A host that must wait holds up
// no other: its URL waits on a slot of its own for a timer, and the next ones of the host stay
// in the queue behind those of other hosts.

#include <algorithm>
#include <utility>

#include "analysis/tls_links.h"
#include "analysis/url_routines.h"
#include "base/string_sink.h"
#include "crawl/crawl_engine.h"

namespace quarvel::crawl {
namespace {

// The path and query of an absolute URL, "/" for a site root.
std::string PathOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (slash == std::string::npos) return "/";
  return url.substr(slash, url.find('#', slash) - slash);
}

}  // namespace

TCrawlEngine::TPoliteStep TCrawlEngine::PoliteStep(const std::string& url) {
  const std::string key = analysis::TlsHostKey(url);
  TPoliteHost& host = politeHosts_[key];
  if (!host.RobotsKnown) {
    if (!host.RobotsFetching) FetchRobots(key, url);
    return TPoliteStep::Wait;
  }
  if (!host.Rules.Allows(PathOf(url))) {
    // Before the first page is read a refusal may be why the run yields nothing: it is said
    // again at the end of the run.
    const std::string line = "robots.txt 不允许: " + url;
    if (state_.TotalPagesRead == 0) {
      AddFailureLine(line);
    } else {
      AddLogLine(line);
    }
    return TPoliteStep::Taken;
  }
  if (host.Cooling && host.Cooling->Enabled()) {
    if (!host.Waiting.empty()) return TPoliteStep::Wait;
    host.Waiting = url;
    state_.DownloadSession.RunningThreads += 1;
    ShowThreadsRunning();
    return TPoliteStep::Taken;
  }
  StartCooling(key);
  return TPoliteStep::Go;
}

// A URL started outside the dispatch (the first page of a site) takes the same step; one that
// must wait goes to the front of the queue, which the dispatch serves once its host is ready.
void TCrawlEngine::StartOrQueue(const std::string& url) {
  switch (state_.Settings->PoliteCrawling ? PoliteStep(url) : TPoliteStep::Go) {
    case TPoliteStep::Go:
      StartDownload(url);
      break;
    case TPoliteStep::Wait:
      state_.Frontier.PutBack({url});
      break;
    case TPoliteStep::Taken:
      // Refused with nothing else under way: the site ends as if its page had been read.
      if (state_.DownloadSession.RunningThreads == 0) services_.Post([this] { EndSiteOrGoOn(); });
      break;
  }
}

// robots.txt is fetched on a slot of its own, as a download the run does not count as a page.
void TCrawlEngine::FetchRobots(const std::string& host, const std::string& url) {
  politeHosts_[host].RobotsFetching = true;
  state_.DownloadSession.RunningThreads += 1;
  ShowThreadsRunning();
  state::THttpCli& client = NewClient(analysis::UrlPrefix(url, 1) + "robots.txt");
  robotsClients_.insert(&client);
  client.OnDocBegin = [this](state::THttpCli& c) {
    TDocument& document = documents_[&c];
    document.Stream = std::make_unique<base::TStringSink>(document.Body);
    c.RcvdStream = document.Stream.get();
  };
  client.OnDocData = [this](state::THttpCli& c, const char*, std::size_t) {
    c.LastActivity = services_.Now();
    // One byte beyond the size shows whether the last line read is whole.
    if (static_cast<std::size_t>(c.RcvdCount()) > MaxRobotsSize) c.Abort();
  };
  client.OnRequestDone = [this, host](state::THttpCli& c, int, int) {
    released_.clear();
    RobotsDone(c, host);
  };
  StartCooling(host);
  client.GetASync();
}

// A missing or failing robots.txt allows everything.
void TCrawlEngine::RobotsDone(state::THttpCli& sender, const std::string& host) {
  Ignoring([&] {
    TPoliteHost& polite = politeHosts_[host];
    polite.RobotsFetching = false;
    polite.RobotsKnown = true;
    const auto document = documents_.find(&sender);
    if (sender.StatusCode() == 200 && document != documents_.end()) {
      const std::string& body = document->second.Body;
      polite.Rules = ParseRobots(RobotsTextOf(body), state_.Settings->Agent);
    }
    // The robots.txt request was the host's last one: its Crawl-delay counts from it.
    StartCooling(host);
  });
  ReleaseClient(sender);
  FreeSlot();
  if (phase_ == TRunPhase::Paused) return;
  Ignoring([&] { DispatchDownloads(); });
  EndSiteOrGoOn();
}

// The delay counts from the end of the host's last request, not only from its start: a slow
// answer must not let the next request follow it closer than the delay.
void TCrawlEngine::CoolAfterRequest(const std::string& url) {
  StartCooling(analysis::TlsHostKey(url));
}

void TCrawlEngine::StartCooling(const std::string& host) {
  TPoliteHost& polite = politeHosts_[host];
  const int delay = std::max(state_.Settings->HostDelay, polite.Rules.CrawlDelayMs);
  if (delay <= 0) return;
  if (!polite.Cooling) {
    polite.Cooling = std::make_unique<ui::Timer>(nullptr, "Timer_HostDelay");
    polite.Cooling->OnTimer = [this, host] { HostCooled(host); };
    services_.AttachTimer(*polite.Cooling);
  }
  polite.Cooling->SetEnabled(false);
  polite.Cooling->SetInterval(delay);
  polite.Cooling->SetEnabled(true);
}

// The URL that waited for the host starts on its slot, unless the run has stopped or paused
// meanwhile: then it goes back to the front of the queue.
void TCrawlEngine::HostCooled(const std::string& host) {
  TPoliteHost& polite = politeHosts_[host];
  polite.Cooling->SetEnabled(false);
  if (polite.Waiting.empty()) return;
  const std::string url = std::exchange(polite.Waiting, std::string());
  const bool stopped = phase_ == TRunPhase::Paused || state_.SiteStopInProgress ||
                       state_.StopSiteRequested || state_.StopAllRequested;
  if (stopped) {
    state_.Frontier.PutBack({url});
    FreeSlot();
    if (phase_ != TRunPhase::Paused) EndSiteOrGoOn();
    return;
  }
  StartCooling(host);
  Ignoring([&] { LaunchDownload(url); });
  Ignoring([&] { DispatchDownloads(); });
}

// A stop never waits for a host's delay: the URLs waiting for their hosts give their slots up
// at once and go back to the front of the queue. The hosts go on cooling, with nothing to start.
void TCrawlEngine::ReleaseHostWaits() {
  for (auto& [name, host] : politeHosts_) {
    if (host.Waiting.empty()) continue;
    PutBackUnlessQueued(std::exchange(host.Waiting, std::string()));
    FreeSlot();
  }
}

void TCrawlEngine::ResetPoliteHosts() {
  for (auto& [name, host] : politeHosts_) {
    if (host.Cooling) services_.DetachTimer(*host.Cooling);
  }
  politeHosts_.clear();
}

}  // namespace quarvel::crawl
