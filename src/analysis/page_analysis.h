#pragma once
// The tag scan of a downloaded page: links go to the link rules, addresses to the e-mail
// extraction. A forgiving single pass over the bytes (no tree, no regular expressions) that
// never reads past the end of the text.

#include <string>

#include "analysis/analysis_context.h"

namespace quarvel::analysis {

// Analyses the page stored in fileName, downloaded from pageUrl:
//  - a file that cannot be opened for reading and writing is not analysed (it is deleted when
//    State.DeleteDownloadedFiles is set);
//  - while State.FromSearchEngines is set the page is a result page: it goes to
//    ParseResultPage(ctx, fileName, false, pageUrl) and the file is deleted, always;
//  - otherwise links are handed to QueueSiteLink / ConsiderExternalUrl, "location.href"
//    targets to the script variant, and, when DownloadSession.ExtractEmail is on, resultText
//    receives the page text and the addresses are extracted; the file is deleted when
//    State.DeleteDownloadedFiles is set.
// Never throws: errors while reading or scanning are swallowed here, the page then yields
// fewer links. The hourglass is shown through the sink for the duration.
void AnalysePage(TAnalysisContext& ctx, const std::string& pageUrl, const std::string& fileName,
                 std::string& resultText);

// All lines of a text file joined with nothing between them (line ends dropped). Errors end
// the reading and return what was read so far.
std::string ReadWholeFile(const std::string& fileName);

// The text between "<title>" and "</title>" (found ignoring case), in its own case; empty when
// either is missing.
std::string ExtractTitle(const std::string& text);

}  // namespace quarvel::analysis
