// Polite crawling as the engine carries it out: the polite hosts say what to do with each URL
// (crawl/polite_hosts.h); a URL refused by its host's robots.txt is dropped with a line in the
// URL log, robots.txt is fetched on a slot of its own, and a URL that waits for its host holds
// a slot until the host has cooled down, while the next ones of the host stay in the queue
// behind those of other hosts.

#include <utility>

#include "analysis/url_routines.h"
#include "crawl/crawl_engine.h"

namespace quarvel::crawl {

TCrawlEngine::TPoliteStep TCrawlEngine::PoliteStep(const std::string& url) {
  switch (hosts_.Ask(url, state_.Settings->HostDelay)) {
    case TPoliteHosts::TAnswer::Go:
      return TPoliteStep::Go;
    case TPoliteHosts::TAnswer::FetchRobots:
      FetchRobots(url);
      return TPoliteStep::Wait;
    case TPoliteHosts::TAnswer::Wait:
      return TPoliteStep::Wait;
    case TPoliteHosts::TAnswer::Refused: {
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
    case TPoliteHosts::TAnswer::Held:
      downloads_.TakeSlot();
      ShowThreadsRunning();
      return TPoliteStep::Taken;
  }
  return TPoliteStep::Wait;
}

// A URL started outside the dispatch (the first page of a site) takes the same step; one that
// must wait goes to the front of the queue, which the dispatch serves once its host is ready.
void TCrawlEngine::StartOrQueue(const std::string& url) {
  switch (state_.Settings->PoliteCrawling ? PoliteStep(url) : TPoliteStep::Go) {
    case TPoliteStep::Go:
      StartDownload(url);
      break;
    case TPoliteStep::Wait:
      Frontier().PutBack({url});
      break;
    case TPoliteStep::Taken:
      // Refused with nothing else under way: the site ends as if its page had been read.
      if (downloads_.Busy() == 0) services_.Post([this] { EndSiteOrGoOn(); });
      break;
  }
}

// robots.txt of url's host is fetched on a slot of its own, as a download the run does not
// count as a page.
void TCrawlEngine::FetchRobots(const std::string& url) {
  downloads_.TakeSlot();
  ShowThreadsRunning();
  state::THttpCli& client = NewClient(analysis::UrlPrefix(url, 1) + "robots.txt");
  downloads_.MarkRobots(client);
  client.OnDocBegin = [this](state::THttpCli& c) { downloads_.BeginDocument(c, 0); };
  client.OnDocData = [this](state::THttpCli& c, const char*, std::size_t) {
    c.LastActivity = services_.Now();
    // One byte beyond the size shows whether the last line read is whole.
    if (static_cast<std::size_t>(c.RcvdCount()) > MaxRobotsSize) c.Abort();
  };
  client.OnRequestDone = [this, url](state::THttpCli& c, int, int) {
    downloads_.FreeReleased();
    RobotsDone(c, url);
  };
  client.GetASync();
}

// A missing or failing robots.txt allows everything.
void TCrawlEngine::RobotsDone(state::THttpCli& sender, const std::string& url) {
  TRobotsRules rules;
  Ignoring([&] {
    const std::string* body = downloads_.DocumentOf(sender);
    if (sender.StatusCode() == 200 && body != nullptr) {
      rules = ParseRobots(RobotsTextOf(*body), state_.Settings->Agent);
    }
  });
  Ignoring([&] { hosts_.RobotsRead(url, std::move(rules), state_.Settings->HostDelay); });
  ReleaseClient(sender);
  FreeSlot();
  if (IsPaused()) return;
  Ignoring([&] { DispatchDownloads(); });
  EndSiteOrGoOn();
}

// The delay counts from the end of the host's last request, not only from its start: a slow
// answer must not let the next request follow it closer than the delay.
void TCrawlEngine::CoolAfterRequest(const std::string& url) {
  hosts_.StartCooling(url, state_.Settings->HostDelay);
}

// The URL that waited for its host starts on its slot, unless the run has stopped or paused
// meanwhile: then it goes back to the front of the queue.
void TCrawlEngine::HostCooled(const std::string& url) {
  if (StopRequested()) {
    Frontier().PutBack({url});
    FreeSlot();
    if (!IsPaused()) EndSiteOrGoOn();
    return;
  }
  hosts_.StartCooling(url, state_.Settings->HostDelay);
  Ignoring([&] { LaunchDownload(url); });
  Ignoring([&] { DispatchDownloads(); });
}

// A stop never waits for a host's delay: the URLs waiting for their hosts give their slots up
// at once and go back to the front of the queue.
void TCrawlEngine::ReleaseHostWaits() {
  for (const std::string& url : hosts_.TakeWaiting()) {
    PutBackUnlessQueued(url);
    FreeSlot();
  }
}

}  // namespace quarvel::crawl
