#pragma once
// CaptureSettings: the confirmed dialog becomes the run's settings snapshot. The capture writes
// back to the dialog where a text did not convert: the page-count edits become "1" and the
// big-site page count "5000".

#include <string>

#include "settings/run_request.h"
#include "state/extraction_settings.h"
#include "ui/controls.h"

namespace quarvel::settings {

class TNewSessionForm;

using state::ExtractionSettings;

ExtractionSettings CaptureSettings(TNewSessionForm& form);

// The confirmed dialog as the request a run starts from: the settings snapshot (captured first,
// so that the rest sees the dialog as the capture left it), the run folder, the search engines
// of the search-engine dialog, and what the moves to external sites and the extraction log take
// from the dialog. The window and quarvel-cli both build their requests here.
TRunRequest CaptureRunRequest(TNewSessionForm& form);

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
