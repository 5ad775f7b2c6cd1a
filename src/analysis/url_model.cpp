/*
 * Reads URLs in two separate ways. TURL::SetUrl eats a working copy from the front with SplitAt
 * and fills its fields as it goes. The server functions leave the text whole and work with
 * offsets: AuthorityOf finds the authority, UserInfoLength measures the user information in it,
 * and ServerAddressOf, WithoutUserInfo and SplitUserInfo rely on both, so they agree on where the
 * host begins.
 */
#include "analysis/url_model.h"

#include <algorithm>

#include "base/hex_digits.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {

void NormalizeSlashes(std::string& s) { std::replace(s.begin(), s.end(), '\\', '/'); }

std::string SplitAt(std::string& s, std::string_view delimiter) {
  const std::size_t at = s.find(delimiter);
  if (at == std::string::npos) {
    std::string head = std::move(s);
    // A moved-from string has no specified content, so the promised empty s needs this clear.
    s.clear();
    return head;
  }
  std::string head = s.substr(0, at);
  s.erase(0, at + delimiter.size());
  return head;
}

namespace {

// Where the authority of an absolute URL begins and ends; begin is npos without "://".
struct TAuthority {
  std::size_t Begin = std::string_view::npos;
  std::size_t End = std::string_view::npos;
};

bool IsSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

// Only a scheme at the start makes an absolute URL: "/go?u=http://x" is a relative one.
TAuthority AuthorityOf(std::string_view url) {
  TAuthority a;
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return a;
  for (const char c : url.substr(0, scheme)) {
    if (!IsSchemeChar(c)) return a;
  }
  a.Begin = scheme + 3;
  a.End = url.find_first_of("/?#", a.Begin);
  if (a.End == std::string_view::npos) a.End = url.size();
  return a;
}

std::string_view WithoutWww(std::string_view host) {
  // The comparison is exact because the hosts come from ServerAddressOf already lowered.
  if (host.starts_with("www.")) host.remove_prefix(4);
  return host;
}

std::string PortOrDefault(const TServerAddress& server) {
  if (!server.Port.empty()) return server.Port;
  return server.Scheme == "https" ? "443" : "80";
}

}  // namespace

std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie inside s, so a final "%4" stays as text. "%41" gives 4 * 16 + 1 = 65,
    // 'A'. Output is not decoded again: "%2541" gives "%41".
    if (s[i] == '%' && i + 2 < s.size() && base::HexValue(s[i + 1]) >= 0 &&
        base::HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(base::HexValue(s[i + 1]) * 16 + base::HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::size_t UserInfoLength(std::string_view url) {
  if (url.find('@') == std::string_view::npos) return 0;
  const TAuthority a = AuthorityOf(url);
  if (a.Begin == std::string_view::npos) return 0;
  const std::size_t at = url.substr(a.Begin, a.End - a.Begin).rfind('@');
  return at == std::string_view::npos ? 0 : at + 1;
}

TServerAddress ServerAddressOf(std::string_view url) {
  TServerAddress server;
  const TAuthority a = AuthorityOf(url);
  if (a.Begin == std::string_view::npos) return server;
  server.Scheme = base::LowerAscii(url.substr(0, a.Begin - 3));
  std::string_view authority = url.substr(a.Begin, a.End - a.Begin);
  authority.remove_prefix(UserInfoLength(url));
  const std::size_t colon = authority.find(':');
  server.Host = base::LowerAscii(authority.substr(0, colon));
  if (colon != std::string_view::npos) server.Port = std::string(authority.substr(colon + 1));
  return server;
}

bool IsSameServer(std::string_view a, std::string_view b) {
  const TServerAddress x = ServerAddressOf(a);
  const TServerAddress y = ServerAddressOf(b);
  // URLs without an authority have an empty host; without this test two relative links would count
  // as one server.
  return !x.Host.empty() && WithoutWww(x.Host) == WithoutWww(y.Host) &&
         PortOrDefault(x) == PortOrDefault(y);
}

std::string WithoutUserInfo(std::string_view url) {
  const std::size_t length = UserInfoLength(url);
  if (length == 0) return std::string(url);
  const std::size_t begin = AuthorityOf(url).Begin;
  return std::string(url.substr(0, begin)) + std::string(url.substr(begin + length));
}

std::string SplitUserInfo(std::string_view url, std::string& user, std::string& password) {
  // url must not view the text of user or password, since both are emptied before it is read.
  user.clear();
  password.clear();
  const std::size_t length = UserInfoLength(url);
  if (length > 0) {
    const std::string_view info = url.substr(AuthorityOf(url).Begin, length - 1);
    // The split comes before the decoding, so an escaped colon stays in the name: "a%3Ab:c" gives
    // "a:b" and "c".
    const std::size_t colon = info.find(':');
    user = PercentDecoded(info.substr(0, colon));
    if (colon != std::string_view::npos) password = PercentDecoded(info.substr(colon + 1));
  }
  return WithoutUserInfo(url);
}

TURL::TURL(const std::string& url) {
  if (!url.empty()) SetUrl(url);
}

void TURL::SetUrl(const std::string& url) {
  *this = TURL();
  Url = url;
  NormalizeSlashes(Url);
  std::string work = Url;

  const std::size_t schemeEnd = work.find("://");
  const bool absolute = schemeEnd != std::string::npos;
  if (absolute) {
    Scheme = work.substr(0, schemeEnd);
    work.erase(0, schemeEnd + 3);
    std::string authority = SplitAt(work, "/");
    const std::size_t at = authority.find('@');
    std::string userPart;
    if (at != std::string::npos) {
      userPart = authority.substr(0, at);
      authority.erase(0, at + 1);
    }
    AuthUser = SplitAt(userPart, ":");
    // SplitAt left the text after the ':' in userPart; it is kept only when there is a user name.
    AuthPassword = AuthUser.empty() ? std::string() : userPart;
    Host = SplitAt(authority, ":");
    Port = authority;
  }

  // The query starts at the first '?', or, without one, at the first '='; the folder ends at
  // the last '/' before it.
  std::size_t q = work.find('?');
  if (q == std::string::npos) q = work.find('=');
  const std::size_t slash =
      base::LastPos("/", work, q == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(q + 1));
  Dir = (absolute ? "/" : "") + work.substr(0, slash);
  if (q != std::string::npos) {
    Doc = work.substr(0, q);
    Query = work.substr(q);
  } else {
    Doc = work;
  }
  Doc.erase(0, slash);

  if (absolute) {
    // SplitAt returns the part before '#' and leaves the rest, so "page.htm#top" becomes Doc
    // "page.htm" and Fragment "top". Without a '#', Fragment ends up empty and the query is tried
    // next.
    Fragment = Doc;
    Doc = SplitAt(Fragment, "#");
  }
  if (Fragment.empty()) {
    Fragment = Query;
    Query = SplitAt(Fragment, "#");
  }
}

}  // namespace quarvel::analysis
