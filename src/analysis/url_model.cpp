#include "analysis/url_model.h"

#include <algorithm>

#include "base/text_utils.h"

namespace quarvel::analysis {

void NormalizeSlashes(std::string& s) { std::replace(s.begin(), s.end(), '\\', '/'); }

std::string SplitAt(std::string& s, std::string_view delimiter) {
  const std::size_t at = s.find(delimiter);
  if (at == std::string::npos) {
    std::string head = std::move(s);
    s.clear();
    return head;
  }
  std::string head = s.substr(0, at);
  s.erase(0, at + delimiter.size());
  return head;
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
    Fragment = Doc;
    Doc = SplitAt(Fragment, "#");
  }
  if (Fragment.empty()) {
    Fragment = Query;
    Query = SplitAt(Fragment, "#");
  }
}

}  // namespace quarvel::analysis
