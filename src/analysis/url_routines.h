#pragma once
// How the crawl takes URLs apart, compares them, cuts them to a folder or a site and resolves
// links. The URL form followed is always "http://host/path". Positions count from 1, searches
// are exact unless a comment says otherwise, and "lower case" folds only A to Z. No routine
// throws: a step that cannot apply leaves the text as it was.
//
// The current site enters as siteRoot (TSiteFolders::SiteRoot, normally "http://host/"); the
// routines that compare with SiteRootLower lower it themselves.

#include <cstddef>
#include <string>
#include <string_view>

#include "state/site_folders.h"

namespace quarvel::analysis {

// '"' '%' '*' '/' ':' '<' '>' '?' '\' '|': the characters a local file name never keeps.
constexpr bool IsNameIllegalChar(char c) {
  switch (c) {
    case '"': case '%': case '*': case '/': case ':':
    case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return false;
  }
}
// '!' (33) to '~' (126).
bool IsPrintableChar(char c);
// Whether letters followed by tail occurs in s, the letters in either case ("http" + "://",
// "www" + "."). letters: lower case a to z only; tail: not empty and without letters, so it is
// found as it stands.
bool HoldsMarker(std::string_view s, std::string_view letters, std::string_view tail);

// The site values of a start URL: StartFolder := UrlFolder(mainUrl); SiteRoot := StartFolder,
// or UrlPrefix(StartFolder, 1) when UrlDepth(StartFolder) is above 1; SiteRootLower.
std::string SiteRootOf(std::string_view startFolder);
state::TSiteFolders SiteFoldersOf(std::string_view mainUrl);

// The trimmed URL up to and including its last '/' after "//", or the URL + "/".
std::string UrlFolder(std::string_view u);
// The number of '/' after "//" ("http://host/" is 1).
int UrlDepth(std::string_view u);
// u up to its n-th '/' after "//" (or the last one there is), or u + "/" when it has none.
std::string UrlPrefix(std::string_view u, int n);
// The folder URL of a page, always ending in '/'; the site root stays as it is.
std::string PageFolder(std::string_view u, std::string_view siteRoot);

// Removes the first 7 characters when "http://" occurs anywhere, then the first 4 when "www."
// occurs anywhere (both exact case).
std::string StripHttpWww(std::string_view u);
// The same as a view into u.
std::string_view StripHttpWwwOf(std::string_view u);
// u cut at its first '#'.
std::string_view StripFragment(std::string_view u);
// u + "/" when its last segment holds none of '.', '=', '#', '&', '?', '@'.
std::string AddFolderSlash(std::string_view u);
void AddFolderSlashTo(std::string& u);

// u names the root of the site, with or without "http://", "www." and the final '/'.
bool IsSiteRoot(std::string_view u, std::string_view siteRoot);
// A plain "http://" URL (or a relative one) that is not the site root and is all printable.
bool IsFollowableUrl(std::string_view u, std::string_view siteRoot);
// Link values that are never resolved or queued: empty, "none", ".", a '\', "mailto:", "()",
// "news:", "javascript:", or a scheme other than "http://" (ignoring case).
bool IsSkippedLink(std::string_view v);
bool HasNonPrintable(std::string_view s);
// The last segment (query included) has no extension: "list?id=1" has none.
bool HasNoExtension(std::string_view u);
// u continues past a page or picture name ("http://h/page.htm/more").
bool HasInnerPageExtension(std::string_view u);

// The text after the last '/' (one trailing '/' ignored); "http://" + host + "/" for a site.
std::string LastSegment(std::string_view u);
// The top-level domain of a site URL ending in '/': "http://www.example.com:8080/" gives "com".
std::string DomainTail(std::string_view u);
// "http://www.example.com/" gives "example.com", "http://news.example.com.cn/" "com.cn".
std::string RootDomainOf(std::string_view u);
// The host without "http://", "www." and the final '/': "http://www.example.com/x" gives
// "example.com".
std::string HostOf(std::string_view u);
// The last two labels of HostOf(u): "http://news.example.com/" gives "example.com".
std::string SiteDomainOf(std::string_view u);

// The absolute URL of a link found in a page whose PageFolder is pageFolder; parentFolder is
// the folder one level up (pageFolder itself at the site root). "&amp;" becomes "&" and a
// folder-like last segment gets its '/'.
std::string ResolveLink(std::string_view link, std::string_view pageFolder,
                        std::string_view parentFolder, std::string_view siteRoot);
// ResolveLink for "location.href" targets: no "amp;" removal and no AddFolderSlash.
std::string ResolveScriptLink(std::string_view link, std::string_view pageFolder,
                              std::string_view parentFolder, std::string_view siteRoot);

// The extension of a file name: from its last '.' when no '\' or ':' follows it, else empty.
// ('/' is not a delimiter here: "a.b/c" has the extension ".b/c".)
std::string ExtractFileExt(std::string_view name);
// The same as a view of name.
std::string_view FileExtOf(std::string_view name);
// The text after the last '\' or ':'.
std::string ExtractFileName(std::string_view path);

// "c:\" + u up to its first '?', every '/' written as '\'.
std::string UrlToDiskPath(std::string_view u);
// s shortened to maxLength: leading "..._" pieces go first, then the front (at most 500 kept).
std::string ShortenName(std::string_view s, std::size_t maxLength);

}  // namespace quarvel::analysis
