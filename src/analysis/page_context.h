#pragma once
// What the analysis of a page reads besides the page itself: the settings snapshot of the
// current site, the site's folders and where the run stands. The analysis only reads it; the
// engine builds it when it hands a page over and keeps everything it refers to alive and
// unchanged until the page's findings are applied.

#include <string_view>

#include "state/extraction_settings.h"
#include "state/site_folders.h"
#include "state/url_list.h"

namespace quarvel::analysis {

struct TPageContext {
  const state::ExtractionSettings& Settings;
  const state::TSiteFolders& Site;
  // Where the run stands: on its start site (or search results), and where its start list came
  // from.
  bool OnStartSource = false;
  bool FromSearchEngines = false;
  bool FromURLFile = false;
  // The search engines' own domains, "." + root domain each (results never lead back to them).
  const state::UrlList& SearchEngineDomains;
  // The picture extensions of the start-folder rule (".bmp.gif...").
  std::string_view ImageExtensions;
  // Result pages are read with the domain check on whatever the settings say.
  bool ForceDomainCheck = false;
  // The page's Content-Type header (its charset decodes the title); empty when unknown.
  std::string_view ContentType = {};
};

}  // namespace quarvel::analysis
