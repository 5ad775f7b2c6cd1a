#include "analysis/local_name.h"

#include "analysis/link_rules.h"
#include "analysis/name_hash.h"
#include "analysis/url_routines.h"
#include "base/text_compare.h"

namespace quarvel::analysis {
namespace {

constexpr std::size_t FlatNameKeep = 200;
constexpr std::size_t ShortNameLength = 70;
constexpr std::size_t FragmentKeep = 500;

bool HasNameIllegalChar(std::string_view s) {
  for (const char c : s) {
    if (IsNameIllegalChar(c)) return true;
  }
  return false;
}

std::string WithoutNameIllegalChars(std::string s) {
  std::erase_if(s, IsNameIllegalChar);
  return s;
}

// One-page-per-site runs name every page by the hash of its whole URL.
std::string OnePageName(const std::string& url) {
  std::string t = url;
  for (char& c : t) {
    if (IsNameIllegalChar(c)) c = '_';
  }
  if (t.size() > 250) t.resize(249);
  return NameHash(t) + ".htm";
}

// "page.asp?id=5" keeps its query in the name: "page_id=5.asp?" (the '?' goes later).
void FoldQueryIntoName(std::string& text) {
  const std::size_t q = text.find('?');
  if (q == std::string::npos || q == 0) return;
  std::string head = text.substr(0, q + 1);
  if (ExtractFileExt(head).empty()) return;
  const std::string tail = q + 1 < text.size() ? text.substr(q + 1) : std::string("?");
  if (HasNameIllegalChar(tail)) return;
  const std::size_t dot = head.find('.');
  head.insert(dot, "_" + tail);
  text = head;
}

// The flattened name of a same-site URL: host dropped, '/' as '_', query folded in.
std::string FlatName(const state::TSiteFolders& site, const std::string& url, std::string low) {
  std::string extensionSource = low;
  if (low.find("http://") != std::string::npos) {
    if (IsSiteRoot(low, site.SiteRoot)) {
      low = site.SiteRoot;
      extensionSource = site.SiteRoot;
    }
    low.erase(0, std::min<std::size_t>(7, low.size()));
    const std::size_t slash = low.find('/');
    if (slash != std::string::npos && low.size() > slash + 2) low.erase(0, slash + 1);
  }
  for (char& c : low) {
    if (c == '/') c = '_';
  }
  const std::size_t first = low.find_first_not_of("._");
  std::string text = first == std::string::npos ? low : low.substr(first, FlatNameKeep);
  FoldQueryIntoName(text);
  text = WithoutNameIllegalChars(text);
  if (!text.empty() && text.back() == '_') text.pop_back();
  if (HasNoExtension(extensionSource)) text += ".html";

  std::string name = ShortenName(text, ShortNameLength);
  const std::size_t hash = name.find('#');
  if (hash == 0) {
    name = LastSegment(url);
  } else if (hash != std::string::npos) {
    const std::size_t urlHash = url.find('#');
    name.resize(hash + 1);
    if (urlHash != std::string::npos) name += url.substr(urlHash, FragmentKeep);
  }
  return name;
}

}  // namespace

std::string LocalNameOf(const TPageContext& ctx, const std::string& url, TFindings& out) {
  if (ctx.Settings.ProcessOnlyFirstHTMLPage) return OnePageName(url);

  const std::string low = base::LowerAscii(url);
  std::string name;
  if (low.find(".class") != std::string::npos) {
    name = ExtractFileName(UrlToDiskPath(url));
  } else if (low.find("mailto:") != std::string::npos) {
    name = low;
  } else if (ConsiderExternalUrl(ctx, low, out)) {
    name = low;
  } else {
    name = FlatName(ctx.Site, url, low);
  }
  const std::string_view extension = FileExtOf(name);
  std::string hashed = NameHash(std::string_view(name).substr(0, name.size() - extension.size()));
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
    if (c == '/' || c == '\0') c = '_';
  }
  return safe;
}

}  // namespace quarvel::analysis
