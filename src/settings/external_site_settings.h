#pragma once
// What the move to an external site takes from the dialog: its external-site controls as they
// stood when the run was confirmed (captured with the run's settings, CaptureRunRequest), and
// the settings of the next external site made of them.

#include "state/extraction_settings.h"

namespace quarvel::settings {

struct TExternalSiteValues {
  bool FollowExternalURL = false;
  bool SpiderBaseURLOnly = false;
  // The page-count mode of external sites: its check box, whether its edit asks for more than
  // one page, and what the edit gives.
  bool PageCount = false;
  bool PageLimited = false;
  bool ProcessOnlyFirstHTMLPage = false;
  int ProcessMaxPageVisit = 0;
  int Depth = 0;
  bool StayWithinFullURL = false;
  // "智能搜集" chosen as the spidering mode of external sites.
  bool Intelligent = false;
  bool operator==(const TExternalSiteValues&) const = default;
};

// The settings of the next external site of a run: current, with the values the move to an
// external site takes (base URLs only, the page-count mode, the depth, the start-folder rule,
// unless the run came from a URL file; and the intelligent mode).
state::ExtractionSettings NextSiteSettings(const TExternalSiteValues& external,
                                           state::ExtractionSettings current, bool fromUrlFile);

}  // namespace quarvel::settings
