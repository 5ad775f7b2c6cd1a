#pragma once
// Applying the findings of a page to the run, in their order: what the analysis could not decide
// because it depends on the run as it stands - list membership, the caps, files already in the
// run folder, "停止队列网站" - and the counters that follow.

#include <string>

#include "analysis/findings.h"
#include "state/crawl_state.h"
#include "state/site_frontier.h"
#include "state/site_pending.h"

namespace quarvel::crawl {

// Told of every change a finding made, right after it was made.
class TFindingsObserver {
 public:
  virtual ~TFindingsObserver() = default;
  // The link went to the end of the queue and QueuedCount grew.
  virtual void LinkQueued(const std::string& url) = 0;
  // The site went to the external-site list and ExternalUrlCount grew.
  virtual void SiteAdded(const std::string& url) = 0;
  // The URL went to the collected URLs (PendingURLs) and SavedUrlCount grew.
  virtual void UrlSaved(const std::string& url) = 0;
  // The address went to PendingEmails (with its page as source in the two-column form) and
  // EmailCount grew. title: the page's title for the e-mail list.
  virtual void AddressAccepted(const std::string& address, const std::string& pageUrl,
                               const std::string& title) = 0;
};

class TFindingsApplier {
 public:
  TFindingsApplier(state::CrawlState& state, TFindingsObserver& observer)
      : state_(state), observer_(observer) {}

  // The addresses and URLs collected go to the pending lists of the site the page belongs to,
  // its links to that site's frontier.
  void Apply(const std::string& pageUrl, const analysis::TPageFindings& findings,
             state::TSitePending& pending, state::TSiteFrontier& frontier);
  // The external URLs the engine's own local names gave.
  void ApplyExternals(const analysis::TFindings& findings, state::TSitePending& pending,
                      state::TSiteFrontier& frontier);

 private:
  void ApplyExternal(const analysis::TExternalUrl& external, state::TSitePending& pending,
                     state::TSiteFrontier& frontier);
  void ApplySiteLink(const analysis::TSiteLink& link, state::TSitePending& pending,
                     state::TSiteFrontier& frontier);
  bool FileInRunFolder(const std::string& localName) const;

  state::CrawlState& state_;
  TFindingsObserver& observer_;
};

}  // namespace quarvel::crawl
