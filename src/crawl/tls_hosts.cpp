#include "crawl/tls_hosts.h"

#include "analysis/tls_links.h"
#include "base/text_compare.h"

namespace quarvel::crawl {
namespace {

bool IsPlainUrl(const std::string& url) {
  return url.size() > 7 && base::SameTextAnsi(std::string_view(url).substr(0, 7), "http://");
}

}  // namespace

std::string TakeUrl(state::CrawlState& state, const std::string& url) {
  if (!state.Settings->HttpsReach || !analysis::IsHttpsUrl(url)) return url;
  std::string plain = analysis::PlainFormOf(url);
  // The key comes from the plain form, the form FetchedOverTls looks up later.
  state.TlsHosts.insert(analysis::TlsHostKey(plain));
  return plain;
}

bool FetchedOverTls(const state::CrawlState& state, const std::string& url) {
  return state.Settings->HttpsReach && !state.TlsHosts.empty() && IsPlainUrl(url) &&
         state.TlsHosts.contains(analysis::TlsHostKey(url));
}

std::string AsTheSiteHasIt(const state::CrawlState& state, const std::string& url) {
  return FetchedOverTls(state, url) ? analysis::TlsFormOf(url) : url;
}

void NoteRedirectToTls(state::CrawlState& state, const std::string& url,
                       const std::string& effectiveUrl) {
  if (!state.Settings->HttpsReach || !IsPlainUrl(url) || !analysis::IsHttpsUrl(effectiveUrl)) {
    return;
  }
  // The same host on the same port as written: the default ports of both schemes.
  const std::string host = analysis::TlsHostKey(url);
  if (analysis::TlsHostKey(effectiveUrl) == host) state.TlsHosts.insert(host);
}

}  // namespace quarvel::crawl
