#include "settings/external_site_settings.h"

namespace quarvel::settings {

state::ExtractionSettings NextSiteSettings(const TExternalSiteValues& external,
                                           state::ExtractionSettings s, bool fromUrlFile) {
  const bool follow = external.FollowExternalURL;
  if (!fromUrlFile) {
    s.ExternalURL_GetBaseURLOnly = external.SpiderBaseURLOnly && follow;
    s.ProcessOnlyFirstHTMLPage = external.ProcessOnlyFirstHTMLPage;
    // Without a page count of its own a site keeps the page limit in force.
    if (external.PageLimited) s.ProcessMaxPageVisit = external.ProcessMaxPageVisit;
    s.Depth = external.Depth;
    s.StayWithinFullURL = external.StayWithinFullURL;
  }
  s.InteliSpidering = follow && external.Intelligent;
  if (s.InteliSpidering) {
    s.ProcessOnlyFirstHTMLPage = true;
    s.ExternalURL_GetBaseURLOnly = true;
  }
  return s;
}

}  // namespace quarvel::settings
