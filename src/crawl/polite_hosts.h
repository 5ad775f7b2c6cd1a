#pragma once
// Polite crawling, host by host: each host's robots.txt is read once per run before its first
// page, its rules decide which of its URLs may be fetched, and two requests to one host are at
// least its delay apart (the run's host delay, or the robots.txt Crawl-delay when longer). A
// host that must wait holds up no other: one URL of it may wait here, on a slot the engine
// keeps for it, until a timer says the host has cooled down.
//
// The hosts are the run's, not a site's: the host delay comes with each call, from whichever
// site the URL belongs to.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "crawl/robots_rules.h"
#include "ui/services.h"
#include "ui/timer.h"

namespace quarvel::crawl {

class TPoliteHosts {
 public:
  // What the engine is to do with a URL.
  enum class TAnswer {
    Go,           // start its download now; the host's delay counts from now
    FetchRobots,  // fetch the host's robots.txt now (a request of the host's); the URL waits
    Wait,         // the host is not ready: the URL goes back to the queue
    Refused,      // the host's robots.txt refuses the URL: it is dropped
    Held,         // the URL waits here for its host, on a slot the engine takes for it
  };
  // A host has cooled down and hands over the URL that waited for it (its slot still taken).
  using TCooled = std::function<void(const std::string& url)>;

  TPoliteHosts(ui::Services& services, TCooled cooled);
  ~TPoliteHosts();
  TPoliteHosts(const TPoliteHosts&) = delete;
  TPoliteHosts& operator=(const TPoliteHosts&) = delete;

  TAnswer Ask(const std::string& url, int hostDelay);
  // The robots.txt asked for url's host has been read (the rules of a missing or failing one
  // allow everything); the host's delay counts from now.
  void RobotsRead(const std::string& url, TRobotsRules rules, int hostDelay);
  // A request to url's host starts or ends now: the next one waits the host's delay from here.
  void StartCooling(const std::string& url, int hostDelay);

  // The URLs waiting for their hosts.
  std::vector<std::string> Waiting() const;
  // Takes the URLs waiting for their hosts away (their slots are the engine's to give up); the
  // hosts go on cooling, with nothing to start.
  std::vector<std::string> TakeWaiting();
  // Forgets every host: a new run reads robots.txt afresh.
  void Clear();

 private:
  struct THost {
    bool RobotsKnown = false;
    bool RobotsFetching = false;
    TRobotsRules Rules;
    // Enabled while the host cools down after a request.
    std::unique_ptr<ui::Timer> Cooling;
    // A URL holding a slot until the host has cooled down.
    std::string Waiting;
  };
  void Cool(const std::string& key, int hostDelay);
  void Cooled(const std::string& key);

  ui::Services& services_;
  TCooled cooled_;
  std::unordered_map<std::string, THost> hosts_;
};

}  // namespace quarvel::crawl
