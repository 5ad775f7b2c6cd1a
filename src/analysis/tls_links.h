#pragma once
// https:// URLs in a run that reaches HTTPS sites. Such a URL is taken in its http:// form, so
// that every link rule, filter, local name and limit applies to it as to any other, and its
// host is remembered as one the client fetches over TLS; a site reached over either scheme is
// one site.

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/site_context.h"

namespace quarvel::analysis {

// url begins with "https://" (in any case).
bool IsHttpsUrl(std::string_view url);
// "https://host/x" as "http://host/x".
std::string PlainFormOf(std::string_view httpsUrl);
// "http://host/x" as "https://host/x".
std::string TlsFormOf(std::string_view plainUrl);
// The host (lower case) and port as written of an absolute URL: the key of a TLS host.
std::string TlsHostKey(std::string_view url);
// A link value as the link rules take it: an https:// value in its http:// form, its host
// given to out as a TLS host, when the run reaches HTTPS sites; any other value as it is.
std::string TlsLinkIntake(const TSiteContext& ctx, std::string value, TFindings& out);

}  // namespace quarvel::analysis
