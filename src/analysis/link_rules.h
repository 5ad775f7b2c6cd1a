#pragma once
// Which links of a page are followed: same-site links are resolved, filtered and appended to
// URLQueue; links to other sites are recorded in ExternalSiteList and PendingURLs. Refusals are
// silent; the 25000 caps drop further links silently.

#include <string>

#include "analysis/analysis_context.h"

namespace quarvel::analysis {

// What QueueSiteLink leaves for the tag scan: the resolved link and its local name.
struct TQueuedLink {
  std::string ResolvedLink;
  std::string LocalName;
};

// Resolves and queues a same-site link value against the page's folder and parent folder.
TQueuedLink QueueSiteLink(TAnalysisContext& ctx, const std::string& value,
                          const std::string& pageFolder, const std::string& parentFolder);
// The variant for "location.href" targets: ResolveScriptLink, and a link holding '=' is refused.
void QueueScriptLink(TAnalysisContext& ctx, const std::string& target,
                     const std::string& pageFolder, const std::string& parentFolder);

// True when url is an "http://" URL outside the current site; records it when the run follows
// or collects external URLs.
bool ConsiderExternalUrl(TAnalysisContext& ctx, const std::string& url);

bool InUrlExcludeFilter(const state::CrawlState& state, const std::string& url);
bool InUrlIncludeFilter(const state::CrawlState& state, const std::string& url);
// extension: lower case with its dot, possibly empty.
bool PassesFileTypeFilter(const state::TDownloadSession& session, const std::string& extension);

}  // namespace quarvel::analysis
