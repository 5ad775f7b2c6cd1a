#pragma once
// What the analysis of a page found, in scan order. The analysis applies every rule that depends
// on the page, its URL and the settings; what depends on the run as it stands when the findings
// are applied (list membership, the caps, the counters, files already in the run folder, the
// user's "停止队列网站", the first-address rule) is left to the engine, which applies the
// findings one by one in this order.

#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quarvel::analysis {

// An external URL that passed every rule of the page and the settings. SavedUrl goes to the
// collected external URLs (empty when the run does not collect them); SiteUrl is followed
// (empty when the run does not follow it from here): into the queue in one-page-per-site runs
// past the start source, else into the external-site list.
struct TExternalUrl {
  std::string SavedUrl;
  std::string SiteUrl;
};

// A link of the site. Nothing of it applies when a file named LocalName is in the run folder
// already; otherwise External (when not empty) is recorded, and Url (when not empty, fragment
// cut) is queued unless the run knows it, queues nothing more or is full.
struct TSiteLink {
  std::string LocalName;
  std::string Url;
  TExternalUrl External;
};

// A result of a contact query's result page: appended to the queue (uncounted) unless it waits
// there already, at most five per page.
struct TContactResult {
  std::string Url;
};

// An address that passed its shape checks and the e-mail filters; FromMailto tells a "mailto:"
// link from the page text.
struct TAddress {
  std::string Address;
  bool FromMailto = false;
};

// A host whose pages the client fetches over TLS from now on (an https:// link of it was
// found); its URLs travel in their http:// form.
struct TTlsHost {
  std::string Host;
};

struct TFindingGroup;
using TFinding =
    std::variant<TExternalUrl, TSiteLink, TContactResult, TAddress, TTlsHost, TFindingGroup>;
using TFindings = std::vector<TFinding>;

// Findings the analysis worked out once and gives again for every page that holds the same
// link, never copied: they count as if they stood in the group's place. Every group holds them,
// so they live as long as the last finding that gives them.
struct TFindingGroup {
  std::shared_ptr<const TFindings> Findings;
};

// Calls visit for every finding in order, the findings of groups in their place.
template <typename Visit>
void ForEachFinding(std::span<const TFinding> findings, Visit&& visit) {
  for (const TFinding& finding : findings) {
    if (const auto* group = std::get_if<TFindingGroup>(&finding)) {
      ForEachFinding(std::span(*group->Findings), visit);
    } else {
      visit(finding);
    }
  }
}

struct TPageFindings {
  TFindings Items;
  // The page title in the program's text, trimmed, when the page gave an address (the rows of
  // the e-mail list show it); empty otherwise.
  std::string Title;
  // The page text was scanned for addresses.
  bool TextScanned = false;
};

}  // namespace quarvel::analysis
