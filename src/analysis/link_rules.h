#pragma once
// Which links of a page are followed: same-site links are resolved, filtered and become site
// links for the queue; links to other sites become external URLs for the external-site list and
// the collected URLs. Refusals are silent. Whatever depends on the run as it stands (the lists,
// the caps, files in the run folder) is the engine's, when it applies the findings.

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/name_hash.h"
#include "analysis/site_context.h"

namespace quarvel::analysis {

// What QueueSiteLink leaves for the tag scan: the resolved link and its local name.
struct TQueuedLink {
  std::string ResolvedLink;
  std::string LocalName;
};

// The absolute URL of a link value against the page's folder and parent folder (ResolveLink, or
// ResolveScriptLink for script targets), one leading quote dropped; empty for an empty value.
std::string ResolveSiteLink(const TSiteContext& ctx, std::string_view value,
                            const std::string& pageFolder, const std::string& parentFolder,
                            bool fromScript);
// What the rules decide about a resolved link whatever its local name.
struct TLinkVerdict {
  // IsFollowableUrl; nothing below is asked when it fails.
  bool Followable = false;
  // IsExternalUrl: the link is recorded as an external URL; nothing below is asked.
  bool External = false;
  // The link holds no '<', '>' or "../" (nor, as a script target, '='); nothing below is asked
  // when it does.
  bool Candidate = false;
  // The link without its fragment passes the URL filters, the depth and the rules against
  // inner page names and for one-page runs.
  bool PassesUrlRules = false;
  // The link without its fragment holds the start folder, or the run does not ask for it.
  bool InStartFolder = false;
};
TLinkVerdict LinkVerdictOf(const TSiteContext& ctx, std::string_view resolved, bool fromScript);

// A resolved link as a site link of the queue; the local name is worked out whatever the rules
// then decide. A script target holding '=' is refused.
TQueuedLink QueueResolvedLink(const TSiteContext& ctx, TNameTexts& names,
                              const std::string& resolved, bool fromScript, TFindings& out);
// The same, with the link's verdict and local name (LocalNameOf, whose findings come first)
// given: what is left are the rules of the name.
TQueuedLink QueueJudgedLink(const TSiteContext& ctx, const std::string& resolved,
                            const TLinkVerdict& verdict, std::string localName, TFindings& out);

// Resolves a same-site link value against the page's folder and parent folder into a site link.
TQueuedLink QueueSiteLink(const TSiteContext& ctx, TNameTexts& names, const std::string& value,
                          const std::string& pageFolder, const std::string& parentFolder,
                          TFindings& out);
// The variant for "location.href" targets: ResolveScriptLink, and a link holding '=' is refused.
void QueueScriptLink(const TSiteContext& ctx, TNameTexts& names, const std::string& target,
                     const std::string& pageFolder, const std::string& parentFolder,
                     TFindings& out);

// True when url is an "http://" URL outside the current site: its host is not the site's (or
// its twin with or without "www.").
bool IsExternalUrl(const TSiteContext& ctx, std::string_view url);
// IsExternalUrl, and when the run follows or collects external URLs the URL as it would be
// recorded goes to out (nothing when it fails a rule).
bool ConsiderExternalUrl(const TSiteContext& ctx, const std::string& url, TFindings& out);

bool InUrlExcludeFilter(const state::ExtractionSettings& settings, std::string_view url);
bool InUrlIncludeFilter(const state::ExtractionSettings& settings, std::string_view url);
// extension: lower case with its dot, possibly empty. Runs exclude the binary file types.
bool PassesFileTypeFilter(const state::ExtractionSettings& settings, std::string_view extension);
// The same, asked for many links of a site: most extensions are told apart by their bytes alone.
bool PassesFileTypeFilter(const TSiteContext& ctx, std::string_view extension);

}  // namespace quarvel::analysis
