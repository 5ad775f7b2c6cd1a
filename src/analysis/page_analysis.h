#pragma once
// The tag scan of a downloaded page: links go to the link rules, addresses to the e-mail
// extraction. A forgiving single pass over the bytes (no tree, no regular expressions) that
// never reads past the end of the text.

#include <string>
#include <string_view>

#include "analysis/analysis_caches.h"
#include "analysis/findings.h"
#include "analysis/site_context.h"

namespace quarvel::analysis {

// Analyses one page downloaded from pageUrl, a pure function of its bytes, its URL, the site's
// context and the page's Content-Type header (its charset decodes the title; empty when unknown).
// caches are the analysing worker's own:
//  - while the run's start list came from search engines the page is a result page: every
//    result is considered as an external URL;
//  - otherwise the tag scan turns links into site links and external URLs, "location.href"
//    targets are followed as well, and with extractEmail the addresses of "mailto:" links and
//    of the page text are found.
TPageFindings AnalysePage(const TSiteContext& ctx, TAnalysisCaches& caches,
                          const std::string& pageUrl, std::string_view bytes, bool extractEmail,
                          std::string_view contentType = {});

// The text between "<title>" and "</title>" (found ignoring case), in its own case; empty when
// either is missing.
std::string ExtractTitle(std::string_view text);

}  // namespace quarvel::analysis
