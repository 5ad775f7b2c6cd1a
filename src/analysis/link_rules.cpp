#include "analysis/link_rules.h"

#include <sys/stat.h>

#include <cerrno>

#include "analysis/local_name.h"
#include "analysis/url_model.h"
#include "analysis/url_routines.h"
#include "base/list_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

bool Contains(std::string_view s, std::string_view sub) { return s.find(sub) != std::string::npos; }

std::string WithoutTrailingSlash(std::string s) {
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

bool IsBlank(const std::string& s) { return base::Trim(s).empty(); }

// The site's host text ends where the host of the URL ends: "shop.com" is the start of
// "shop.com.evil.net" without being its host. An empty site text is the start of every URL.
bool EndsAtHostBoundary(std::string_view rest, std::size_t siteLength) {
  if (siteLength == 0 || rest.size() == siteLength) return true;
  const char next = rest[siteLength];
  return next == '/' || next == ':' || next == '?' || next == '#';
}

// Asked for every link: a plain stat, without building a path object. Like
// std::filesystem::exists, a file whose size does not fit stat's fields still exists.
bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 || errno == EOVERFLOW;
}

void AppendToQueue(TAnalysisContext& ctx, const std::string& link) {
  state::TDownloadSession& session = ctx.State.DownloadSession;
  session.AllURLList.Add(link);
  session.URLQueue.Add(link);
  session.QueuedCount += 1;
  ctx.Sink.ShowCounter(TShownCounter::QueuedCount);
}

// The end of v from its last '.', at most 7 characters (the last 7 when no '.' is among them).
std::string ExtensionTail(const std::string& v) {
  const std::size_t from = v.size() > 7 ? v.size() - 7 : 0;
  const std::size_t dot = v.rfind('.');
  return v.substr(dot != std::string::npos && dot >= from ? dot : from);
}

bool HasListedDomain(const state::CrawlState& state, const std::string& url) {
  std::string d = UrlPrefix(url, 1);
  if (d.empty() || d.back() != '/') d += '/';
  const std::string t = base::LowerAscii(DomainTail(d));
  return state.DomainList.Contains(t.empty() ? t : "." + t);
}

// Records an external URL in PendingURLs and ExternalSiteList (or, in one-page-per-site runs
// past the start source, in the queue itself) when it passes every filter.
void RecordExternalUrl(TAnalysisContext& ctx, std::string url) {
  state::CrawlState& st = ctx.State;
  state::TDownloadSession& session = st.DownloadSession;

  url = base::ReplaceAll(url, "http%3A//", "http://", false);
  if (const std::size_t star = base::LowerAscii(url).find("*http://"); star != std::string::npos) {
    url.erase(0, star + 1);
  }
  if (!url.empty() && url.front() == '\'') url.erase(0, 1);

  std::string v = st.ExternalURL_GetBaseURLOnly ? UrlPrefix(url, 1) : url;
  if (st.ExternalURL_IgnoreCaseOfURLs) v = base::LowerAscii(v);
  if (const std::size_t hash = v.find('#'); hash != std::string::npos) v.resize(hash);
  if (IsBlank(v)) return;

  if (InUrlExcludeFilter(st, v) || !InUrlIncludeFilter(st, v)) return;
  const std::size_t scheme = v.find("://");
  if (v.size() < 10 || scheme == std::string::npos || scheme > 5) return;
  if (!st.ExternalURL_GetBaseURLOnly) {
    const std::string tail = base::LowerAscii(ExtensionTail(v));
    if (tail.empty() || base::OccursIn(tail, st.BinaryFilesExtList)) return;
  }
  if (st.DomainCheck && !HasListedDomain(st, url)) return;
  if (IsSkippedLink(v) || HasNonPrintable(v)) return;
  const std::string lowV = base::LowerAscii(v);
  if (st.FromSearchEngines && base::AnyEntryOccursIn(st.SearchEngineDomains, lowV)) return;
  const std::string stripped = StripHttpWww(lowV);
  if (Contains(stripped, "http://") || Contains(stripped, "www.")) return;

  if (st.ExtractExternalURL) {
    const std::string s = st.ExtractExternalURL_BaseURL ? UrlPrefix(url, 1) : url;
    if (!s.empty() && !session.PendingURLs.Contains(s)) {
      session.PendingURLs.Add(s);
      st.SavedUrlCount += 1;
      ctx.Sink.ShowCounter(TShownCounter::SavedUrlCount);
    }
  }
  if (!st.FollowExternalURL || !(st.OnStartSource || st.SpiderExternalURLUnlimited)) return;
  if (st.ProcessOnlyFirstHTMLPage && !st.OnStartSource && !st.StopQueueing) {
    if (!session.URLQueue.Contains(v) && !session.AllURLList.Contains(v) && !IsBlank(v) &&
        session.QueuedCount < state::MaxQueuedUrls) {
      AppendToQueue(ctx, v);
    }
  } else if (!st.ExternalSiteList.Contains(v) && !IsBlank(v) && !st.StopQueueing &&
             st.ExternalSiteList.Count() < static_cast<std::size_t>(state::MaxQueuedUrls)) {
    st.ExternalSiteList.Add(v);
    st.ExternalUrlCount += 1;
    ctx.Sink.ShowCounter(TShownCounter::ExternalUrlCount);
    if (st.FromSearchEngines) AddMemo2LogLine(ctx.Sink, v);
  }
}

// Both kinds of same-site link: tag attributes (ResolveLink) and script targets
// (ResolveScriptLink, which also refuses a link holding '=').
TQueuedLink QueueLink(TAnalysisContext& ctx, std::string value, const std::string& pageFolder,
                      const std::string& parentFolder, bool fromScript) {
  state::CrawlState& st = ctx.State;
  state::TDownloadSession& session = st.DownloadSession;
  TQueuedLink found;
  if (!value.empty() && value.front() == '\'') value.erase(0, 1);
  if (value.empty()) return found;

  found.ResolvedLink = fromScript
                           ? ResolveScriptLink(value, pageFolder, parentFolder, st.SiteRoot)
                           : ResolveLink(value, pageFolder, parentFolder, st.SiteRoot);
  found.LocalName = LocalNameOf(ctx, found.ResolvedLink);
  if (found.LocalName.empty()) return found;

  const std::string& resolved = found.ResolvedLink;
  const std::string safeName = SafeLocalName(found.LocalName);
  const bool candidate = !safeName.empty() && !FileExists(session.SaveInFolder + safeName) &&
                         IsFollowableUrl(resolved, st.SiteRoot) &&
                         !ConsiderExternalUrl(ctx, resolved) &&
                         resolved.find_first_of("<>") == std::string::npos &&
                         !Contains(resolved, "../") && !(fromScript && Contains(resolved, "="));
  if (!candidate) return found;

  const std::string extension = base::LowerAscii(ExtractFileExt(found.LocalName));
  found.ResolvedLink = StripFragment(resolved);
  const std::string& link = found.ResolvedLink;

  if (InUrlExcludeFilter(st, link) || !InUrlIncludeFilter(st, link)) return found;
  if (session.AllURLList.Contains(link) || session.URLQueue.Contains(link)) return found;
  if (!PassesFileTypeFilter(session, extension)) return found;
  if (!base::OccursIn(extension, st.ImageExtensions) && session.StayWithinFullURL &&
      !base::ContainsText(link, st.StartFolder)) {
    return found;
  }
  if (session.Depth != 0 && UrlDepth(link) > session.Depth) return found;
  if (HasInnerPageExtension(link)) return found;
  if ((st.ProcessOnlyFirstHTMLPage || st.StopQueueing) &&
      !(st.FromURLFile && st.FollowExternalURL)) {
    return found;
  }
  if (session.QueuedCount >= state::MaxQueuedUrls) return found;
  AppendToQueue(ctx, link);
  return found;
}

}  // namespace

TQueuedLink QueueSiteLink(TAnalysisContext& ctx, const std::string& value,
                          const std::string& pageFolder, const std::string& parentFolder) {
  return QueueLink(ctx, value, pageFolder, parentFolder, false);
}

void QueueScriptLink(TAnalysisContext& ctx, const std::string& target,
                     const std::string& pageFolder, const std::string& parentFolder) {
  QueueLink(ctx, target, pageFolder, parentFolder, true);
}

bool ConsiderExternalUrl(TAnalysisContext& ctx, const std::string& url) {
  const state::CrawlState& st = ctx.State;
  if (url.empty() || url == "/" || !base::ContainsText(url, "http://")) return false;
  // Asked for every link of every page: the site's own form is worked out once per site root.
  thread_local std::string siteRootLower;
  thread_local std::string site;
  if (siteRootLower != st.SiteRootLower) {
    siteRootLower = st.SiteRootLower;
    site = WithoutTrailingSlash(StripHttpWww(st.SiteRootLower));
  }
  // site is lowered: a case-blind comparison of the URL's start stands for lowering the URL.
  // User information names no host: the host is the text after its '@'.
  const bool userInfo = UserInfoLength(url) > 0;
  const std::string withoutUserInfo = userInfo ? WithoutUserInfo(url) : std::string();
  std::string_view rest = StripHttpWwwOf(userInfo ? withoutUserInfo : url);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  const bool external = !(rest.size() >= site.size() &&
                          base::SameTextAnsi(rest.substr(0, site.size()), site) &&
                          EndsAtHostBoundary(rest, site.size()));
  if (external && (st.FollowExternalURL || st.ExtractExternalURL)) {
    try {
      RecordExternalUrl(ctx, url);
    } catch (const std::exception&) {
      // A URL that cannot be recorded is simply not recorded; the link decision stands.
    }
  }
  return external;
}

bool InUrlExcludeFilter(const state::CrawlState& state, const std::string& url) {
  const state::UrlList& exclude = state.DownloadSession.Filter_URL_Exclude;
  return !exclude.Empty() && base::AnyEntryOccursIn(exclude, base::LowerAscii(url));
}

bool InUrlIncludeFilter(const state::CrawlState& state, const std::string& url) {
  const state::UrlList& include = state.DownloadSession.Filter_URL_Include;
  return include.Empty() || base::AnyEntryOccursIn(include, base::LowerAscii(url));
}

bool PassesFileTypeFilter(const state::TDownloadSession& session, const std::string& extension) {
  if (session.AllFileTypes) return true;
  const std::string lowered = base::LowerAscii(extension);
  if (session.FileTypeFilterOn) return !base::OccursIn(lowered, session.FileTypeFilter);
  return base::OccursIn(lowered, session.FileTypeFilter);
}

}  // namespace quarvel::analysis
