#include "state/crawl_state.h"

namespace quarvel::state {

void ResetRunState(CrawlState& state) {
  TDownloadSession& s = state.DownloadSession;
  s = TDownloadSession();
  state.Unwritten = TSitePending();
  state.RunFolderFiles.clear();
  state.TlsHosts.clear();
  // The queue of the site goes; the external sites are the run start's to empty.
  state.SiteFrontier.ClearSite();
  state.SiteFrontier.ResetCount();
  state.Settings = std::make_shared<const ExtractionSettings>();
}

}  // namespace quarvel::state
