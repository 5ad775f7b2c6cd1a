#pragma once
// CaptureSettings: the confirmed dialog becomes the run's ExtractionSettings and the engine's
// copies in the crawl state. Call it after the dialog returned OK, once the run folder exists,
// and after ResetRunState: fields taken only under a condition (the proxy fields,
// ProcessMaxPageVisit) keep their reset values when the condition does not hold.
//
// Fills in the crawl state: DownloadSession's depth, page limit, file-type filter
// (BinaryFilesExtList in exclude mode), agent, log-in and proxy fields, ExtractEmail,
// MaxThreads, StayWithinFullURL, the URL, e-mail and page-text filters and the time-out; and
// the run copies BinaryFilesExtList, FollowExternalURL, ExtractExternalURL(_BaseURL), the
// ExternalURL_ flags, SpiderExternalURLUnlimited, ProcessOnlyFirstHTMLPage, SaveDataInCSV,
// DomainCheck, DomainList, StopBigBlackHoleSites with its count, and InteliSpidering (off).
// Leaves DownloadSession.MainURL and SaveInFolder to the start of the run (and the folder
// preparation), which set them from the dialog.
//
// The capture writes back to the dialog where a text did not convert: the page-count edits
// become "1" and the big-site page count "5000".

#include <string>

#include "settings/extraction_settings.h"
#include "state/crawl_state.h"
#include "ui/controls.h"

namespace quarvel::settings {

class TNewSessionForm;

ExtractionSettings CaptureSettings(TNewSessionForm& form, state::CrawlState& state);

// The page-count mode of a site (the start site, or an external one with the ExternalURL_
// controls): "1" in the page-count edit means one page only; another number is the page limit
// with no depth limit; a text that does not convert means one page and the edit shows "1".
struct TPageCountMode {
  bool ProcessOnlyFirstHTMLPage = false;
  int ProcessMaxPageVisit = 0;
  int Depth = 0;
};
TPageCountMode CapturePageCountMode(bool pageCount, ui::Edit& maxPageVisit,
                                    const ui::Edit& depth, int depthFallback);

}  // namespace quarvel::settings
