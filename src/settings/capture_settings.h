#pragma once
// CaptureSettings: the confirmed dialog becomes the run's settings snapshot. The capture writes
// back to the dialog where a text did not convert: the page-count edits become "1" and the
// big-site page count "5000".

#include <string>

#include "state/extraction_settings.h"
#include "ui/controls.h"

namespace quarvel::settings {

class TNewSessionForm;

using state::ExtractionSettings;

ExtractionSettings CaptureSettings(TNewSessionForm& form);

// The settings of the next external site of a run: current, with the values the move to an
// external site takes from the dialog as it stands (base URLs only, the page-count mode, the
// depth, the start-folder rule, unless the run came from a URL file; and the intelligent mode).
ExtractionSettings NextSiteSettings(TNewSessionForm& form, ExtractionSettings current,
                                    bool fromUrlFile);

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
