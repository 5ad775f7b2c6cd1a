#include "crawl/site_context_of.h"

namespace quarvel::crawl {

std::shared_ptr<const analysis::TSiteContext> SiteContextOf(const state::CrawlState& state,
                                                            const state::TSiteFolders& site) {
  auto context = std::make_shared<analysis::TSiteContext>(state.Settings, site);
  context->OnStartSource = state.OnStartSource;
  context->FromSearchEngines = state.FromSearchEngines;
  context->FromURLFile = state.FromURLFile;
  context->SearchEngineDomains = state.SearchEngineDomains;
  context->ImageExtensions = state.ImageExtensions;
  return context;
}

bool DescribesRunState(const analysis::TSiteContext& context, const state::CrawlState& state,
                       const state::TSiteFolders& site) {
  return context.Snapshot() == state.Settings && context.Site() == site &&
         context.OnStartSource == state.OnStartSource &&
         context.FromSearchEngines == state.FromSearchEngines &&
         context.FromURLFile == state.FromURLFile &&
         context.ImageExtensions == state.ImageExtensions &&
         context.SearchEngineDomains == state.SearchEngineDomains;
}

}  // namespace quarvel::crawl
