#include "analysis/link_rules.h"

#include <algorithm>

#include "analysis/local_name.h"
#include "analysis/url_model.h"
#include "analysis/url_routines.h"
#include "base/byte_search.h"
#include "base/list_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

using base::Contains;

bool IsBlank(const std::string& s) { return base::Trim(s).empty(); }

// The site's host text ends where the host of the URL ends: "shop.com" is the start of
// "shop.com.evil.net" without being its host. An empty site text is the start of every URL.
bool EndsAtHostBoundary(std::string_view rest, std::size_t siteLength) {
  if (siteLength == 0 || rest.size() == siteLength) return true;
  const char next = rest[siteLength];
  return next == '/' || next == ':' || next == '?' || next == '#';
}

// The end of v from its last '.', at most 7 characters (the last 7 when no '.' is among them).
std::string ExtensionTail(const std::string& v) {
  const std::size_t from = v.size() > 7 ? v.size() - 7 : 0;
  const std::size_t dot = v.rfind('.');
  return v.substr(dot != std::string::npos && dot >= from ? dot : from);
}

bool HasListedDomain(const state::ExtractionSettings& settings, const std::string& url) {
  std::string d = UrlPrefix(url, 1);
  if (d.empty() || d.back() != '/') d += '/';
  const std::string t = base::LowerAscii(DomainTail(d));
  return settings.DomainList.Contains(t.empty() ? t : "." + t);
}

// The form in which an external URL is recorded, when it passes every rule of the settings: the
// collected URL and the site to follow.
TExternalUrl ExternalRecordOf(const TSiteContext& ctx, std::string url) {
  const state::ExtractionSettings& st = ctx.Settings();
  url = base::ReplaceAll(url, "http%3A//", "http://", false);
  if (const std::size_t star = base::LowerAscii(url).find("*http://"); star != std::string::npos) {
    url.erase(0, star + 1);
  }
  if (!url.empty() && url.front() == '\'') url.erase(0, 1);

  std::string v = st.ExternalURL_GetBaseURLOnly ? UrlPrefix(url, 1) : url;
  if (st.ExternalURL_IgnoreCaseOfURLs) v = base::LowerAscii(v);
  if (const std::size_t hash = v.find('#'); hash != std::string::npos) v.resize(hash);
  if (IsBlank(v)) return {};

  if (InUrlExcludeFilter(st, v) || !InUrlIncludeFilter(st, v)) return {};
  const std::size_t scheme = v.find("://");
  if (v.size() < 10 || scheme == std::string::npos || scheme > 5) return {};
  if (!st.ExternalURL_GetBaseURLOnly) {
    const std::string tail = base::LowerAscii(ExtensionTail(v));
    if (tail.empty() || base::OccursIn(tail, st.BinaryFilesExtList)) return {};
  }
  if ((st.DomainCheck || ctx.ForceDomainCheck) && !HasListedDomain(st, url)) return {};
  if (IsSkippedLink(v) || HasNonPrintable(v)) return {};
  const std::string lowV = base::LowerAscii(v);
  if (ctx.FromSearchEngines && base::AnyEntryOccursIn(ctx.SearchEngineDomains, lowV)) return {};
  const std::string stripped = StripHttpWww(lowV);
  if (Contains(stripped, "http://") || Contains(stripped, "www.")) return {};

  TExternalUrl record;
  if (st.ExtractExternalURL) record.SavedUrl = st.ExtractExternalURL_BaseURL ? UrlPrefix(url, 1) : url;
  if (st.FollowExternalURL && (ctx.OnStartSource || st.SpiderExternalURLUnlimited)) {
    record.SiteUrl = std::move(v);
  }
  return record;
}

// The recording of an external URL, for the findings or for a site link's own.
TExternalUrl RecordOf(const TSiteContext& ctx, const std::string& url) {
  if (!ctx.Settings().FollowExternalURL && !ctx.Settings().ExtractExternalURL) return {};
  return ExternalRecordOf(ctx, url);
}

void Emit(TExternalUrl record, TFindings& out) {
  if (!record.SavedUrl.empty() || !record.SiteUrl.empty()) out.push_back(std::move(record));
}

}  // namespace

std::string ResolveSiteLink(const TSiteContext& ctx, std::string_view value,
                            const std::string& pageFolder, const std::string& parentFolder,
                            bool fromScript) {
  if (!value.empty() && value.front() == '\'') value.remove_prefix(1);
  if (value.empty()) return {};
  const std::string& root = ctx.Site().SiteRoot;
  return fromScript ? ResolveScriptLink(value, pageFolder, parentFolder, root)
                    : ResolveLink(value, pageFolder, parentFolder, root);
}

TLinkVerdict LinkVerdictOf(const TSiteContext& ctx, std::string_view resolved, bool fromScript) {
  const state::ExtractionSettings& st = ctx.Settings();
  const state::TSiteFolders& site = ctx.Site();
  TLinkVerdict verdict;
  verdict.Followable = IsFollowableUrl(resolved, site.SiteRoot);
  if (!verdict.Followable) return verdict;
  verdict.External = IsExternalUrl(ctx, resolved);
  if (verdict.External) return verdict;
  verdict.Candidate = !base::HoldsAnyOf(resolved, "<>") && !Contains(resolved, "../") &&
                      !(fromScript && Contains(resolved, "="));
  if (!verdict.Candidate) return verdict;
  const std::string_view url = StripFragment(resolved);
  const bool onePageOnly =
      st.ProcessOnlyFirstHTMLPage && !(ctx.FromURLFile && st.FollowExternalURL);
  verdict.PassesUrlRules = !InUrlExcludeFilter(st, url) && InUrlIncludeFilter(st, url) &&
                           !(st.Depth != 0 && UrlDepth(url) > st.Depth) &&
                           !HasInnerPageExtension(url) && !onePageOnly;
  verdict.InStartFolder = !st.StayWithinFullURL || base::ContainsText(url, site.StartFolder);
  return verdict;
}

TQueuedLink QueueJudgedLink(const TSiteContext& ctx, const std::string& resolved,
                            const TLinkVerdict& verdict, std::string localName, TFindings& out) {
  const state::ExtractionSettings& st = ctx.Settings();
  TQueuedLink found{resolved, std::move(localName)};
  if (found.LocalName.empty()) return found;
  if (!HasSafeLocalName(found.LocalName) || !verdict.Followable) return found;
  // What is left is tested only when no file of this name is in the run folder yet.
  TSiteLink link{found.LocalName, {}, {}};
  if (verdict.External) {
    link.External = RecordOf(ctx, resolved);
    if (!link.External.SavedUrl.empty() || !link.External.SiteUrl.empty()) {
      out.push_back(std::move(link));
    }
    return found;
  }
  if (!verdict.Candidate) return found;

  const std::string_view extension = FileExtOf(found.LocalName);
  found.ResolvedLink = StripFragment(resolved);
  if (!verdict.PassesUrlRules || !PassesFileTypeFilter(ctx, extension)) return found;
  if (!verdict.InStartFolder && !base::OccursIn(base::LowerAscii(extension), ctx.ImageExtensions)) {
    return found;
  }
  link.Url = found.ResolvedLink;
  out.push_back(std::move(link));
  return found;
}

TQueuedLink QueueResolvedLink(const TSiteContext& ctx, TNameTexts& names,
                              const std::string& resolved, bool fromScript, TFindings& out) {
  std::string localName = LocalNameOf(ctx, names, resolved, out);
  return QueueJudgedLink(ctx, resolved, LinkVerdictOf(ctx, resolved, fromScript),
                         std::move(localName), out);
}

TQueuedLink QueueSiteLink(const TSiteContext& ctx, TNameTexts& names, const std::string& value,
                          const std::string& pageFolder, const std::string& parentFolder,
                          TFindings& out) {
  const std::string resolved = ResolveSiteLink(ctx, value, pageFolder, parentFolder, false);
  if (resolved.empty()) return {};
  return QueueResolvedLink(ctx, names, resolved, false, out);
}

void QueueScriptLink(const TSiteContext& ctx, TNameTexts& names, const std::string& target,
                     const std::string& pageFolder, const std::string& parentFolder,
                     TFindings& out) {
  const std::string resolved = ResolveSiteLink(ctx, target, pageFolder, parentFolder, true);
  if (!resolved.empty()) QueueResolvedLink(ctx, names, resolved, true, out);
}

bool IsExternalUrl(const TSiteContext& ctx, std::string_view url) {
  if (url.empty() || url == "/" || !HoldsMarker(url, "http", "://")) return false;
  const std::string& site = ctx.OwnHost();
  // site is lowered: a case-blind comparison of the URL's start stands for lowering the URL.
  // User information names no host: the host is the text after its '@'.
  const bool userInfo = UserInfoLength(url) > 0;
  const std::string withoutUserInfo = userInfo ? WithoutUserInfo(url) : std::string();
  std::string_view rest = StripHttpWwwOf(userInfo ? std::string_view(withoutUserInfo) : url);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  return !(rest.size() >= site.size() && base::SameTextAnsi(rest.substr(0, site.size()), site) &&
           EndsAtHostBoundary(rest, site.size()));
}

bool ConsiderExternalUrl(const TSiteContext& ctx, const std::string& url, TFindings& out) {
  if (!IsExternalUrl(ctx, url)) return false;
  Emit(RecordOf(ctx, url), out);
  return true;
}

bool InUrlExcludeFilter(const state::ExtractionSettings& settings, std::string_view url) {
  const auto& exclude = settings.Filter_URL_Exclude;
  return !exclude.empty() && base::AnyEntryOccursIn(exclude, base::LowerAscii(url));
}

bool InUrlIncludeFilter(const state::ExtractionSettings& settings, std::string_view url) {
  const auto& include = settings.Filter_URL_Include;
  return include.empty() || base::AnyEntryOccursIn(include, base::LowerAscii(url));
}

bool PassesFileTypeFilter(const state::ExtractionSettings& settings, std::string_view extension) {
  return !base::OccursIn(base::LowerAscii(extension), settings.BinaryFilesExtList);
}

// The names of fragment links and those without an extension give extensions of their own, each
// searched for once: the bytes of the list tell most of them apart at once.
bool PassesFileTypeFilter(const TSiteContext& ctx, std::string_view extension) {
  return !ctx.HoldsOnlyBinaryListBytes(extension) ||
         PassesFileTypeFilter(ctx.Settings(), extension);
}
}  // namespace quarvel::analysis
