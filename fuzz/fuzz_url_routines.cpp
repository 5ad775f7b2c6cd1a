// Drives every URL routine with arbitrary bytes: input is split at NUL bytes into a link, a
// page URL and a start URL. Besides the sanitisers, checks the shapes the callers rely on.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/name_hash.h"
#include "analysis/url_model.h"
#include "analysis/url_routines.h"
#include "base/scramble.h"
#include "base/text_utils.h"

using namespace quarvel::analysis;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool EndsWithSlash(const std::string& s) { return !s.empty() && s.back() == '/'; }

std::string_view NextField(std::string_view& data) {
  const std::size_t nul = data.find('\0');
  std::string_view field = data.substr(0, nul);
  data.remove_prefix(nul == std::string_view::npos ? data.size() : nul + 1);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string_view data(reinterpret_cast<const char*>(bytes), size);
  const std::string_view link = NextField(data);
  const std::string_view page = NextField(data);
  const std::string_view start = NextField(data);

  const std::string startFolder = UrlFolder(start);
  const std::string siteRoot = SiteRootOf(startFolder);
  const std::string pageFolder = PageFolder(page, siteRoot);
  Require(EndsWithSlash(startFolder) && EndsWithSlash(pageFolder));
  std::string parentFolder = pageFolder;
  if (pageFolder.size() > siteRoot.size()) {
    parentFolder.pop_back();
    parentFolder = UrlFolder(parentFolder);
  }

  const std::string resolved = ResolveLink(link, pageFolder, parentFolder, siteRoot);
  Require(!base::ContainsText(resolved, "amp;"));
  (void)ResolveScriptLink(link, pageFolder, parentFolder, siteRoot);

  TURL url(std::string{link});
  Require(url.Url.find('\\') == std::string::npos);
  Require(url.Url.find("://") == std::string::npos || url.Dir.substr(0, 1) == "/");

  for (std::string_view u : {link, page}) {
    Require(EndsWithSlash(UrlPrefix(u, 1)) && EndsWithSlash(UrlPrefix(u, 3)));
    (void)UrlDepth(u);
    (void)StripHttpWww(u);
    (void)StripFragment(u);
    (void)AddFolderSlash(u);
    (void)IsSiteRoot(u, siteRoot);
    (void)IsFollowableUrl(u, siteRoot);
    (void)IsSkippedLink(u);
    (void)HasNoExtension(u);
    (void)HasInnerPageExtension(u);
    (void)LastSegment(u);
    (void)DomainTail(u);
    (void)RootDomainOf(u);
    (void)SiteDomainOf(u);
    (void)UrlToDiskPath(u);
    (void)ExtractFileExt(u);
    (void)ExtractFileName(u);
    Require(ShortenName(u, 70).size() <= 70);
    const std::size_t last = base::LastPos(link, u, static_cast<std::ptrdiff_t>(size % 97) - 1);
    Require(last <= u.size() + 1);
    Require(!NameHash(u).empty());
  }
  Require(base::UnscrambleText(base::ScrambleText(link)) == link);
  (void)base::ReplaceAll(page, link.substr(0, 4), start, size % 2 == 0);
  return 0;
}
