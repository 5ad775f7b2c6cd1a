#include "crawl/polite_hosts.h"

#include <algorithm>
#include <utility>

#include "analysis/tls_links.h"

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

TPoliteHosts::TPoliteHosts(ui::Services& services, TCooled cooled)
    : services_(services), cooled_(std::move(cooled)) {}

TPoliteHosts::~TPoliteHosts() { Clear(); }

TPoliteHosts::TAnswer TPoliteHosts::Ask(const std::string& url, int hostDelay) {
  const std::string key = analysis::TlsHostKey(url);
  THost& host = hosts_[key];
  if (!host.RobotsKnown) {
    if (host.RobotsFetching) return TAnswer::Wait;
    host.RobotsFetching = true;
    Cool(key, hostDelay);
    return TAnswer::FetchRobots;
  }
  if (!host.Rules.Allows(PathOf(url))) return TAnswer::Refused;
  if (host.Cooling && host.Cooling->Enabled()) {
    if (!host.Waiting.empty()) return TAnswer::Wait;
    host.Waiting = url;
    return TAnswer::Held;
  }
  Cool(key, hostDelay);
  return TAnswer::Go;
}

void TPoliteHosts::RobotsRead(const std::string& url, TRobotsRules rules, int hostDelay) {
  const std::string key = analysis::TlsHostKey(url);
  THost& host = hosts_[key];
  host.RobotsFetching = false;
  host.RobotsKnown = true;
  host.Rules = std::move(rules);
  // The robots.txt request was the host's last one: its Crawl-delay counts from it.
  Cool(key, hostDelay);
}

void TPoliteHosts::StartCooling(const std::string& url, int hostDelay) {
  Cool(analysis::TlsHostKey(url), hostDelay);
}

void TPoliteHosts::Cool(const std::string& key, int hostDelay) {
  THost& host = hosts_[key];
  const int delay = std::max(hostDelay, host.Rules.CrawlDelayMs);
  if (delay <= 0) return;
  if (!host.Cooling) {
    host.Cooling = std::make_unique<ui::Timer>(nullptr, "Timer_HostDelay");
    host.Cooling->OnTimer = [this, key] { Cooled(key); };
    services_.AttachTimer(*host.Cooling);
  }
  host.Cooling->SetEnabled(false);
  host.Cooling->SetInterval(delay);
  host.Cooling->SetEnabled(true);
}

void TPoliteHosts::Cooled(const std::string& key) {
  THost& host = hosts_[key];
  host.Cooling->SetEnabled(false);
  if (host.Waiting.empty()) return;
  cooled_(std::exchange(host.Waiting, std::string()));
}

std::vector<std::string> TPoliteHosts::Waiting() const {
  std::vector<std::string> urls;
  for (const auto& [key, host] : hosts_) {
    if (!host.Waiting.empty()) urls.push_back(host.Waiting);
  }
  return urls;
}

std::vector<std::string> TPoliteHosts::TakeWaiting() {
  std::vector<std::string> urls;
  for (auto& [key, host] : hosts_) {
    if (!host.Waiting.empty()) urls.push_back(std::exchange(host.Waiting, std::string()));
  }
  return urls;
}

void TPoliteHosts::Clear() {
  for (auto& [key, host] : hosts_) {
    if (host.Cooling) services_.DetachTimer(*host.Cooling);
  }
  hosts_.clear();
}

}  // namespace quarvel::crawl
