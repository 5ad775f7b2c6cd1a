#include "analysis/local_name.h"

#include <algorithm>

#include "analysis/link_rules.h"
#include "analysis/name_hash.h"
#include "analysis/url_routines.h"
#include "base/byte_search.h"
#include "base/text_compare.h"

namespace quarvel::analysis {
namespace {

constexpr std::size_t FlatNameKeep = 200;
constexpr std::size_t ShortNameLength = 70;
constexpr std::size_t FragmentKeep = 500;
constexpr std::string_view HtmlExtension = ".html";

bool HasNameIllegalChar(std::string_view s) {
  for (const char c : s) {
    if (IsNameIllegalChar(c)) return true;
  }
  return false;
}

using base::Contains;

// One-page-per-site runs name every page by the hash of its whole URL.
std::string OnePageName(const std::string& url, TNameTexts& names) {
  std::string t = url;
  for (char& c : t) {
    if (IsNameIllegalChar(c)) c = '_';
  }
  if (t.size() > 250) t.resize(249);
  return NameHash(t, names) + ".htm";
}

// "page.asp?id=5" keeps its query in the name: "page_id=5.asp?" (the '?' goes later).
void FoldQueryIntoName(std::string& text) {
  const std::size_t q = text.find('?');
  if (q == std::string::npos || q == 0) return;
  std::string head = text.substr(0, q + 1);
  if (ExtractFileExt(head).empty()) return;
  // A bare trailing '?' gives the tail "?", which the next check refuses, so the name stays as it
  // was.
  const std::string tail = q + 1 < text.size() ? text.substr(q + 1) : std::string("?");
  if (HasNameIllegalChar(tail)) return;
  const std::size_t dot = head.find('.');
  head.insert(dot, "_" + tail);
  text = head;
}

// The flattened name of a same-site URL: host dropped, '/' as '_', query folded in. low is the
// URL in lower case; the pieces are cut as views of it and copied once.
TNameText FlatName(const state::TSiteFolders& site, const std::string& url, std::string_view low) {
  std::string_view extensionSource = low;
  std::string_view path = low;
  if (Contains(low, "http://")) {
    if (IsSiteRoot(low, site.SiteRoot)) path = extensionSource = site.SiteRoot;
    path.remove_prefix(std::min<std::size_t>(7, path.size()));
    const std::size_t slash = path.find('/');
    // The host goes only when at least two characters follow its slash: "host/ab" becomes "ab",
    // but "host/a" stays and ends as "host_a".
    if (slash != std::string_view::npos && path.size() > slash + 2) path.remove_prefix(slash + 1);
  }
  // Leading '.' and '_' go, '/' counting as the '_' it becomes.
  const std::size_t first = path.find_first_not_of("._/");
  const std::string_view flattened = first == std::string_view::npos ? path : path.substr(first);
  const std::string_view kept =
      first == std::string_view::npos ? path : flattened.substr(0, FlatNameKeep);
  std::string text;
  text.reserve(kept.size() + HtmlExtension.size());
  text = kept;
  std::replace(text.begin(), text.end(), '/', '_');
  // Must run before the illegal characters are erased, because it finds the query by its '?'.
  FoldQueryIntoName(text);
  std::erase_if(text, IsNameIllegalChar);
  if (!text.empty() && text.back() == '_') text.pop_back();
  if (HasNoExtension(extensionSource)) text += HtmlExtension;
  if (text.size() > ShortNameLength) text = ShortenName(text, ShortNameLength);

  const std::size_t hash = text.find('#');
  if (hash == 0) {
    text = LastSegment(url);
  } else if (hash != std::string::npos) {
    const std::size_t urlHash = url.find('#');
    text.resize(hash + 1);
    // Taken from url, not low, so the fragment keeps its case; coming after the erasing and
    // shortening, it also keeps any '/'.
    if (urlHash != std::string::npos) text.append(url, urlHash, FragmentKeep);
  }
  return {std::move(text), true, flattened.size()};
}

}  // namespace

std::string LocalNameOf(const TSiteContext& ctx, TNameTexts& names, const std::string& url,
                        TFindings& out) {
  if (ctx.Settings().ProcessOnlyFirstHTMLPage) return OnePageName(url, names);
  return HashedName(NameTextOf(ctx, url, out).Text, names);
}

TNameText NameTextOf(const TSiteContext& ctx, const std::string& url, TFindings& out) {
  std::string low = base::LowerAscii(url);
  if (Contains(low, ".class")) return {ExtractFileName(UrlToDiskPath(url))};
  if (Contains(low, "mailto:") || ConsiderExternalUrl(ctx, low, out)) {
    return {std::move(low)};
  }
  return FlatName(ctx.Site(), url, low);
}

std::string HashedName(std::string_view text, TNameTexts& names) {
  const std::string_view extension = FileExtOf(text);
  std::string hashed;
  hashed.reserve(24 + extension.size());
  AppendNameHash(text.substr(0, text.size() - extension.size()), hashed, names);
  hashed += extension;
  return hashed;
}

bool HasSafeLocalName(std::string_view name) {
  return !name.empty() && name != "." && name != "..";
}

std::string SafeLocalName(const std::string& name) {
  if (name == "." || name == "..") return {};
  std::string safe = name;
  for (char& c : safe) {
    // Replaced one for one, so "a/b" and "a_b" end up with the same name.
    if (c == '/' || c == '\0') c = '_';
  }
  return safe;
}

}  // namespace quarvel::analysis
