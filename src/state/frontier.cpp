#include "state/frontier.h"

#include <vector>

namespace quarvel::state {

bool TFrontier::AddSite(std::string url) {
  if (sites_.Count() >= static_cast<std::size_t>(MaxQueuedUrls)) return false;
  return sites_.AddUnique(std::move(url));
}

std::string TFrontier::TakeSite() { return sites_.TakeFront(); }

std::vector<std::string> TFrontier::TakeAllSites() {
  std::vector<std::string> sites = sites_.ToVector();
  sites_.Clear();
  return sites;
}

void TFrontier::KeepSites(const std::function<bool(const std::string&)>& keep) {
  std::vector<std::string> kept;
  for (const std::string& site : sites_) {
    if (keep(site)) kept.push_back(site);
  }
  sites_.Assign(kept);
}

}  // namespace quarvel::state
