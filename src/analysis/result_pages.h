#pragma once
// Reading search-engine result pages: the page is turned into plain text, every URL-like word
// is picked out and offered to the link rules.

#include <string>

#include "analysis/analysis_context.h"

namespace quarvel::analysis {

// True when url is a contact query: it contains contactSearchAddress + "search?q=+",
// "&btnG=Google+Search" and "+site:".
bool IsSearchQueryUrl(const std::string& url, const std::string& contactSearchAddress);

// Reads the result page in fileName. restrict false (AnalysePage, search-engine runs): every
// result goes to ConsiderExternalUrl. restrict true (the engine, for a contact query's result):
// up to five result URLs on the queried host are appended to URLQueue, not to AllURLList and
// not counted in QueuedCount (the engine recounts QueuedCount from URLQueue afterwards).
// DomainCheck is on for the duration of the call and restored afterwards, also after an error.
// Never throws; never deletes the file (the caller does).
void ParseResultPage(TAnalysisContext& ctx, const std::string& fileName, bool restrict,
                     const std::string& queryUrl);

// Two passes ("www." then "http://") picking URL candidates out of plain text; one per line,
// each followed by CR LF.
std::string ExtractUrlsFromText(const std::string& text);
std::string CutAfterPageExtension(const std::string& candidate);
std::string ResultUrlOf(const std::string& line);

}  // namespace quarvel::analysis
