#pragma once
// The context the analysis reads for a site, built from the site's folders and the run state:
// the snapshot is shared, everything else is copied, so that the run may go on while pages are
// analysed.

#include <memory>

#include "analysis/site_context.h"
#include "state/crawl_state.h"
#include "state/site_folders.h"

namespace quarvel::crawl {

std::shared_ptr<const analysis::TSiteContext> SiteContextOf(const state::CrawlState& state,
                                                            const state::TSiteFolders& site);
// Whether context was built for this site from the run state as it stands: the same snapshot,
// site and lists, and the run stands where it stood.
bool DescribesRunState(const analysis::TSiteContext& context, const state::CrawlState& state,
                       const state::TSiteFolders& site);

}  // namespace quarvel::crawl
