#include "crawl/findings_applier.h"

#include <variant>

#include "analysis/local_name.h"
#include "analysis/result_pages.h"
#include "crawl/tls_hosts.h"

namespace quarvel::crawl {
namespace {

// Joins the lambdas into one overload set for std::visit, which needs a handler for each
// alternative; hence the empty one for groups.
template <class... Ts>
struct TOverloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

void TFindingsApplier::Apply(const std::string& pageUrl, const analysis::TPageFindings& findings,
                             state::TSitePending& pending, state::TSiteFrontier& frontier) {
  std::size_t contactResults = 0;
  analysis::ForEachFinding(findings.Items, [&](const analysis::TFinding& finding) {
    std::visit(
        TOverloaded{
            [&](const analysis::TExternalUrl& external) { ApplyExternal(external, pending, frontier); },
            [&](const analysis::TSiteLink& link) { ApplySiteLink(link, pending, frontier); },
            [&](const analysis::TContactResult& result) {
              if (contactResults < analysis::MaxContactResults &&
                  frontier.AppendUncounted(result.Url)) {
                ++contactResults;
              }
            },
            [&](const analysis::TAddress& found) {
              if (pending.PendingEmails.Contains(found.Address)) return;
              pending.PendingEmails.Add(found.Address);
              const std::string source = AsTheSiteHasIt(state_, pageUrl);
              if (state_.Settings->SaveDataInCSV) pending.PendingEmailSources.Add(source);
              state_.EmailCount += 1;
              observer_.AddressAccepted(found.Address, source, findings.Title);
            },
            [&](const analysis::TTlsHost& host) { state_.TlsHosts.insert(host.Host); },
            [](const analysis::TFindingGroup&) {}},
        finding);
  });
}

void TFindingsApplier::ApplyExternals(const analysis::TFindings& findings,
                                      state::TSitePending& pending, state::TSiteFrontier& frontier) {
  analysis::ForEachFinding(findings, [&](const analysis::TFinding& finding) {
    if (const auto* external = std::get_if<analysis::TExternalUrl>(&finding)) {
      ApplyExternal(*external, pending, frontier);
    }
  });
}

void TFindingsApplier::ApplyExternal(const analysis::TExternalUrl& external,
                                     state::TSitePending& pending, state::TSiteFrontier& frontier) {
  if (!external.SavedUrl.empty()) {
    const std::string saved = AsTheSiteHasIt(state_, external.SavedUrl);
    if (!pending.PendingURLs.Contains(saved)) {
      pending.PendingURLs.Add(saved);
      state_.SavedUrlCount += 1;
      observer_.UrlSaved(saved);
    }
  }
  if (external.SiteUrl.empty() || state_.StopQueueing) return;
  const std::string& site = external.SiteUrl;
  if (state_.Settings->ProcessOnlyFirstHTMLPage && !state_.OnStartSource) {
    // One page per site past the start source: a site found is one more URL of the queue.
    if (!frontier.Knows(site) && frontier.Append(site)) observer_.LinkQueued(site);
  } else if (state_.Frontier.AddSite(site)) {
    state_.ExternalUrlCount += 1;
    observer_.SiteAdded(site);
  }
}

void TFindingsApplier::ApplySiteLink(const analysis::TSiteLink& link,
                                     state::TSitePending& pending, state::TSiteFrontier& frontier) {
  if (FileInRunFolder(link.LocalName)) return;
  ApplyExternal(link.External, pending, frontier);
  if (link.Url.empty() || frontier.Knows(link.Url)) return;
  if (state_.StopQueueing && !(state_.FromURLFile && state_.Settings->FollowExternalURL)) return;
  if (frontier.Append(link.Url)) observer_.LinkQueued(link.Url);
}

bool TFindingsApplier::FileInRunFolder(const std::string& localName) const {
  const auto& files = state_.RunFolderFiles;
  return !files.empty() && files.contains(analysis::SafeLocalName(localName));
}

}  // namespace quarvel::crawl
