#include "analysis/url_routines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/byte_blocks.h"
#include "base/byte_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

using base::LowerAscii;

using base::Contains;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

std::string_view DropTrailingSlash(std::string_view s) {
  if (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

// The 0-based index from which the slashes of the path are counted: two past the "//" of the
// scheme, or 1 when there is none.
std::size_t PathSlashesFrom(std::string_view u) {
  const std::size_t s = u.find("//");
  return s == std::string_view::npos ? 1 : s + 2;
}

std::string Joined(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a);
  joined.append(b);
  return joined;
}

// Removes every "amp;" (ignoring case), also those that a removal brings together, in one
// pass: a removal can only create a new occurrence that ends at the character appended next,
// and "amp;" cannot overlap itself, so the order of removals does not change the result.
void RemoveAmpEntities(std::string& r) {
  if (r.find(';') == std::string::npos) return;
  std::size_t kept = 0;
  for (const char c : r) {
    r[kept++] = c;
    if (c == ';' && kept >= 4 && base::SameTextAnsi(std::string_view(r).substr(kept - 4, 4), "amp;")) {
      kept -= 4;
    }
  }
  r.resize(kept);
}

// s holds letters (lower case a to z) in either case just before end.
bool LettersEndAt(std::string_view s, std::size_t end, std::string_view letters) {
  return end >= letters.size() && end <= s.size() &&
         base::SameTextAnsi(s.substr(end - letters.size(), letters.size()), letters);
}

// The index of the last c of u, or npos: memrchr, where rfind searches byte by byte (asked of
// every new link).
std::size_t LastIndexOf(std::string_view u, char c) {
  const void* found = u.empty() ? nullptr : memrchr(u.data(), c, u.size());
  return found == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - u.data());
}

// The text of the last segment: after the last '/', one trailing '/' ignored.
std::string_view LastSegmentText(std::string_view u) {
  u = DropTrailingSlash(u);
  const std::size_t k = LastIndexOf(u, '/');
  return k == std::string_view::npos ? u : u.substr(k + 1);
}

// The length of the folder of a trimmed URL, up to its last '/' after "//"; npos when it has
// none there (its folder is the URL + "/").
std::size_t FolderLength(std::string_view t) {
  const std::size_t k = LastIndexOf(t, '/');
  return k != std::string_view::npos && k >= PathSlashesFrom(t) ? k + 1 : std::string_view::npos;
}

// u := UrlFolder(u), mostly by cutting u where it stands.
void CutToUrlFolder(std::string& u) {
  const std::string_view t = base::TrimView(u);
  const std::size_t length = FolderLength(t);
  if (t.data() == u.data() && length != std::string_view::npos) {
    u.resize(length);
  } else {
    u = UrlFolder(u);
  }
}

// Steps 1 to 5 of resolving a link: the link against the page and site folders.
std::string ResolveAgainstFolders(std::string_view link, std::string_view pageFolder,
                                  std::string_view parentFolder, std::string_view siteRoot) {
  if (StartsWith(link, "../") || link == "/") {
    if (link == "/") return std::string(parentFolder);
    std::string_view t = link;
    std::string b(pageFolder);
    while (StartsWith(t, "../")) {
      t.remove_prefix(3);
      if (!b.empty() && b.back() == '/') b.pop_back();
      CutToUrlFolder(b);
    }
    if (!b.empty() && b.back() == '/' && t.size() > 1 && t.front() == '/') t.remove_prefix(1);
    return Joined(b, t);
  }
  if (StartsWith(link, "./")) {
    std::string_view t = link;
    while (StartsWith(t, "./")) t.remove_prefix(t.find('/') + 1);
    return Joined(pageFolder, t);
  }
  if (StartsWith(link, "/")) {
    std::string_view root = siteRoot;
    if (!root.empty()) root.remove_suffix(1);
    return Joined(root, link);
  }
  if (HoldsMarker(link, "http", "://") || HoldsMarker(link, "www", ".")) {
    return std::string(link);
  }
  return Joined(pageFolder, link);
}

}  // namespace

bool IsPrintableChar(char c) { return c >= '!' && c <= '~'; }

// Asked of every link several times. A marker is mostly where a URL begins; elsewhere only the
// places of the tail's first character, which has one case, are looked at.
bool HoldsMarker(std::string_view s, std::string_view letters, std::string_view tail) {
  const std::size_t n = letters.size();
  if (LettersEndAt(s, n, letters) && s.substr(n, tail.size()) == tail) return true;
  for (std::size_t p = s.find(tail.front(), n + 1); p != std::string_view::npos;
       p = s.find(tail.front(), p + 1)) {
    if (s.substr(p, tail.size()) == tail && LettersEndAt(s, p, letters)) return true;
  }
  return false;
}

std::string SiteRootOf(std::string_view startFolder) {
  if (UrlDepth(startFolder) > 1) return UrlPrefix(startFolder, 1);
  return std::string(startFolder);
}

state::TSiteFolders SiteFoldersOf(std::string_view mainUrl) {
  state::TSiteFolders site;
  site.StartFolder = UrlFolder(mainUrl);
  site.SiteRoot = SiteRootOf(site.StartFolder);
  site.SiteRootLower = base::LowerAscii(site.SiteRoot);
  return site;
}

std::string UrlFolder(std::string_view u) {
  const std::string_view t = base::TrimView(u);
  const std::size_t length = FolderLength(t);
  if (length != std::string_view::npos) return std::string(t.substr(0, length));
  return Joined(t, "/");
}

int UrlDepth(std::string_view u) {
  const std::size_t from = PathSlashesFrom(u);
  if (from >= u.size()) return 0;
  return static_cast<int>(std::count(u.begin() + static_cast<std::ptrdiff_t>(from), u.end(), '/'));
}

std::string UrlPrefix(std::string_view u, int n) {
  std::size_t k = std::string_view::npos;
  int count = 0;
  for (std::size_t i = PathSlashesFrom(u); i < u.size(); ++i) {
    if (u[i] != '/') continue;
    k = i;
    if (++count == n) break;
  }
  if (k == std::string_view::npos) return std::string(u) + "/";
  return std::string(u.substr(0, k + 1));
}

std::string PageFolder(std::string_view u, std::string_view siteRoot) {
  std::string f;
  if (base::SameTextAnsi(u, siteRoot)) {
    f = u;
  } else {
    const std::string_view p = u.substr(0, u.find('?'));
    // Whether the folder is cut before or after a final '/', it ends up with exactly one.
    const std::size_t i = p.find_last_of("/:");
    if (i != std::string_view::npos) f = p.substr(0, i + 1);
  }
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

std::string StripHttpWww(std::string_view u) { return std::string(StripHttpWwwOf(u)); }

std::string_view StripHttpWwwOf(std::string_view u) {
  if (Contains(u, "http://")) u.remove_prefix(7);
  if (Contains(u, "www.")) u.remove_prefix(4);
  return u;
}

std::string_view StripFragment(std::string_view u) { return u.substr(0, u.find('#')); }

std::string AddFolderSlash(std::string_view u) {
  std::string slashed(u);
  AddFolderSlashTo(slashed);
  return slashed;
}

// A folder when no character in the last segment marks a file; the segment is searched sixteen
// bytes at a time (fragments make it long).
void AddFolderSlashTo(std::string& u) {
  if (!u.empty() && u.back() == '/') return;
  const std::size_t slash = LastIndexOf(u, '/');
  const std::size_t segment = slash == std::string::npos ? 0 : slash + 1;
  if (base::FindFirstOf<'.', '=', '#', '&', '?', '@'>(u, segment) != std::string::npos) return;
  u += '/';
}

// Asked for every link: compared without lowered copies. The site root's markers are found
// in any case (it is lowered before they are stripped), the URL's only in lower case.
bool IsSiteRoot(std::string_view u, std::string_view siteRoot) {
  // Each side loses at most 12 characters ("http://", "www.", '/') before they are compared.
  constexpr std::size_t MostStripped = 12;
  if (u.size() > siteRoot.size() + MostStripped || siteRoot.size() > u.size() + MostStripped) {
    return false;
  }
  std::string_view r = siteRoot;
  if (HoldsMarker(r, "http", "://")) r.remove_prefix(7);
  if (HoldsMarker(r, "www", ".")) r.remove_prefix(4);
  return base::SameTextAnsi(DropTrailingSlash(r), DropTrailingSlash(StripHttpWwwOf(u)));
}

bool IsFollowableUrl(std::string_view u, std::string_view siteRoot) {
  if (Contains(u, "://") && !HoldsMarker(u, "http", "://")) return false;
  if (base::SameTextAnsi(u, siteRoot)) return false;
  return !HasNonPrintable(u);
}

bool IsSkippedLink(std::string_view v) {
  if (v.empty() || base::SameTextAnsi(v, "none") || v == ".") return true;
  // The markers without letters are found as they stand; the others, and "://", hold a ':'.
  if (Contains(v, "\\") || Contains(v, "()")) return true;
  // Each ':' of v is looked at once for all of them.
  bool authority = false;
  bool http = false;
  for (std::size_t p = v.find(':'); p != std::string_view::npos; p = v.find(':', p + 1)) {
    if (LettersEndAt(v, p, "mailto") || LettersEndAt(v, p, "news") ||
        LettersEndAt(v, p, "javascript")) {
      return true;
    }
    if (v.substr(p + 1, 2) == "//") {
      authority = true;
      http = http || LettersEndAt(v, p, "http");
    }
  }
  return authority && !http;
}

// Eight bytes at a time: a byte is printable when its high bit is clear and its low seven bits
// lie in '!'..'~'. Adding 0x80 - '!' to them sets their high bit from '!' up, adding 1 from 0x7F
// up; no sum crosses into the next byte.
bool HasNonPrintable(std::string_view s) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t high = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    const std::uint64_t low7 = w & ~high;
    const std::uint64_t fromBang = low7 + (0x80 - '!') * ones;
    const std::uint64_t beyondTilde = low7 + ones;
    if (((w | ~fromBang | beyondTilde) & high) != 0) return true;
  }
  return std::any_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(),
                     [](char c) { return !IsPrintableChar(c); });
}

// The file name is the text after the last '/' (or, without one, the text behind a drive
// prefix of three characters), at most 255 characters of it.
bool HasNoExtension(std::string_view u) {
  constexpr std::size_t MaxName = 255;
  constexpr std::size_t DrivePrefix = 3;
  const std::size_t slash = LastIndexOf(u, '/');
  const std::string_view name = slash == std::string_view::npos
                                    ? u.substr(0, MaxName - DrivePrefix)
                                    : u.substr(slash + 1, MaxName);
  return FileExtOf(name).empty();
}

bool HasInnerPageExtension(std::string_view u) {
  static constexpr std::string_view Extensions[] = {".htm", ".gif", ".jpg", ".jpe",
                                                    ".png", ".shtm", ".ph", ".idc",
                                                    ".stm", ".asp"};
  // Every extension begins with its '.': only the text after each '.' of u is compared, and
  // the letter after it rules out most extensions at once.
  bool named = false;
  for (std::size_t dot = u.find('.'); dot != std::string_view::npos && !named;
       dot = u.find('.', dot + 1)) {
    const std::string_view rest = u.substr(dot);
    named = std::any_of(std::begin(Extensions), std::end(Extensions), [&](std::string_view e) {
      return rest.size() >= e.size() && base::LowerAsciiChar(rest[1]) == e[1] &&
             base::StartsWithText(rest, e);
    });
  }
  // LastSegment holds a '.' exactly when the text of the segment does.
  return named && !Contains(LastSegmentText(u), ".");
}

std::string LastSegment(std::string_view u) {
  const std::string_view tail = LastSegmentText(u);
  // A segment right behind the "//" of "http://" (its '/' at position 7) is a site.
  if (tail.data() - u.data() == 7) return "http://" + std::string(tail) + "/";
  return std::string(tail);
}

std::string DomainTail(std::string_view u) {
  if (!Contains(u, ".")) return {};
  if (Contains(u, "/")) u.remove_suffix(1);
  u = u.substr(0, u.find(".."));
  std::string_view t = u.substr(u.rfind('.') + 1);
  t = t.substr(0, t.find(':'));
  return std::string(t);
}

std::string RootDomainOf(std::string_view u) {
  if (!Contains(u, ".")) return {};
  if (Contains(u, "/")) u.remove_suffix(1);
  u = u.substr(0, u.find(".."));
  const std::size_t slash = u.rfind('/');
  std::string_view t = slash == std::string_view::npos ? u : u.substr(slash);
  if (StartsWith(t, ".")) t.remove_prefix(1);
  if (StartsWith(t, "/")) t.remove_prefix(1);
  std::string root = StripHttpWww(t);
  if (Contains(root, ".com") || Contains(root, ".net") || Contains(root, ".info") ||
      Contains(root, ".org")) {
    const std::size_t last = root.rfind('.');
    const std::size_t secondLast = last == 0 ? std::string::npos : root.rfind('.', last - 1);
    if (secondLast != std::string::npos) root.erase(0, secondLast + 1);
  }
  return root;
}

std::string HostOf(std::string_view u) {
  std::string t = UrlPrefix(u, 1);
  if (const std::size_t at = t.find("http://"); at != std::string::npos) t.erase(at, 7);
  if (const std::size_t at = t.find("www."); at != std::string::npos) t.erase(at, 4);
  return std::string(DropTrailingSlash(t));
}

std::string SiteDomainOf(std::string_view u) {
  const std::string host = HostOf(u);
  const std::size_t last = host.rfind('.');
  if (last == std::string::npos || last == 0) return host;
  const std::size_t secondLast = host.rfind('.', last - 1);
  if (secondLast == std::string::npos) return host;
  return host.substr(secondLast + 1);
}

std::string ResolveLink(std::string_view link, std::string_view pageFolder,
                        std::string_view parentFolder, std::string_view siteRoot) {
  std::string r = ResolveAgainstFolders(link, pageFolder, parentFolder, siteRoot);
  RemoveAmpEntities(r);
  AddFolderSlashTo(r);
  return r;
}

std::string ResolveScriptLink(std::string_view link, std::string_view pageFolder,
                              std::string_view parentFolder, std::string_view siteRoot) {
  return ResolveAgainstFolders(link, pageFolder, parentFolder, siteRoot);
}

std::string ExtractFileExt(std::string_view name) { return std::string(FileExtOf(name)); }

// A '\' or ':' after the last '.' ends the name before it.
std::string_view FileExtOf(std::string_view name) {
  const std::size_t dot = LastIndexOf(name, '.');
  if (dot == std::string_view::npos) return {};
  const std::string_view extension = name.substr(dot);
  const auto endsName = [](char c) { return c == '\\' || c == ':'; };
  if (std::any_of(extension.begin(), extension.end(), endsName)) return {};
  return extension;
}

std::string ExtractFileName(std::string_view path) {
  const std::size_t i = path.find_last_of("\\:");
  return std::string(i == std::string_view::npos ? path : path.substr(i + 1));
}

std::string UrlToDiskPath(std::string_view u) {
  return "c:\\" + base::SlashToBackslash(u.substr(0, u.find('?')));
}

std::string ShortenName(std::string_view s, std::size_t maxLength) {
  if (maxLength >= s.size()) return std::string(s);
  while (s.size() >= maxLength) {
    const std::size_t underscore = s.find('_');
    if (underscore == std::string_view::npos) break;
    s.remove_prefix(underscore + 1);
  }
  if (s.size() > maxLength) s = s.substr(s.size() - std::min<std::size_t>(maxLength, 500));
  return std::string(s);
}

}  // namespace quarvel::analysis
