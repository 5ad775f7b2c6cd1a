#pragma once
// Reading search-engine result pages: the page is turned into plain text, every URL-like word
// is picked out and offered to the link rules.

#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/site_context.h"

namespace quarvel::analysis {

// True when url is a contact query: it contains contactSearchAddress + "search?q=+",
// "&btnG=Google+Search" and "+site:".
bool IsSearchQueryUrl(const std::string& url, const std::string& contactSearchAddress);

// At most this many results of one contact query's result page go to the queue.
inline constexpr std::size_t MaxContactResults = 5;

// Reads a search-engine result page: every result becomes an external URL, read with the domain
// check on whatever the settings say.
void ParseResultPage(const TSiteContext& ctx, std::string_view bytes, TFindings& out);
// Reads a contact query's result page: the results on the queried host, in page order (the
// engine queues up to MaxContactResults of them that are not waiting yet).
void ParseContactResults(const TSiteContext& ctx, std::string_view bytes,
                         const std::string& queryUrl, TFindings& out);

// Passes picking URL candidates out of plain text, "www." then "http://", and "https://" as a
// third when the run reaches HTTPS sites; one per line, each followed by CR LF.
std::string ExtractUrlsFromText(const std::string& text, bool httpsReach);
std::string CutAfterPageExtension(const std::string& candidate);
std::string ResultUrlOf(const std::string& line);

}  // namespace quarvel::analysis
