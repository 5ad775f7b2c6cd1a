#pragma once
// The run's TLS hosts: a URL of one of them is fetched over HTTPS and shown as the site has it.

#include <string>

#include "state/crawl_state.h"

namespace quarvel::crawl {

// In a run that reaches HTTPS sites, an https:// URL (a start address, a line of a URL file)
// in its http:// form, its host remembered; any other URL as it is.
std::string TakeUrl(state::CrawlState& state, const std::string& url);
// The URL's host is fetched over TLS.
bool FetchedOverTls(const state::CrawlState& state, const std::string& url);
// The URL as the site has it: https:// for a TLS host.
std::string AsTheSiteHasIt(const state::CrawlState& state, const std::string& url);
// A plain request that ended at https:// on its own host makes the host a TLS host.
void NoteRedirectToTls(state::CrawlState& state, const std::string& url,
                       const std::string& effectiveUrl);

}  // namespace quarvel::crawl
