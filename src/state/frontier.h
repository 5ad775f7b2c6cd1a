#pragma once
// The external sites the run is to visit after the current one, in visiting order. The queue
// and AllURLList of a site are its own (state/site_frontier.h).

#include <functional>
#include <string>
#include <vector>

#include "state/site_frontier.h"
#include "state/url_list.h"

namespace quarvel::state {

class TFrontier {
 public:
  const UrlList& Sites() const { return sites_; }  // ExternalSiteList, in visiting order
  // A site found on a page: unless the list holds it already or is full; returns whether it
  // was added.
  bool AddSite(std::string url);
  // A site of the start list (a URL file): unless the list holds it already.
  bool AddStartSite(std::string url) { return sites_.AddUnique(std::move(url)); }
  std::string TakeSite();
  // Every waiting site, in order; the list is empty after.
  std::vector<std::string> TakeAllSites();
  // Keeps the sites for which keep holds, in order.
  void KeepSites(const std::function<bool(const std::string&)>& keep);
  void ClearSites() { sites_.Clear(); }
  // The sites of a run put back as a log kept them.
  void RestoreSites(const std::vector<std::string>& sites) { sites_.Assign(sites); }

 private:
  UrlList sites_;
};

}  // namespace quarvel::state
