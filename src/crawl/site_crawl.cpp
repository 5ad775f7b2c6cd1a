#include "crawl/site_crawl.h"

#include <utility>

#include "analysis/url_routines.h"

namespace quarvel::crawl {

TSiteCrawl::TSiteCrawl(std::string mainUrl, state::TCounter pagesRead,
                       state::TSitePending unwritten, state::TSiteFrontier frontier)
    : mainUrl_(std::move(mainUrl)),
      folders_(analysis::SiteFoldersOf(mainUrl_)),
      pending_(std::move(unwritten)),
      frontier_(std::move(frontier)),
      pagesAtLastWrite_(pagesRead) {}

bool TSiteCrawl::PageLimitReached(const state::ExtractionSettings& settings,
                                  bool fromSearchEngines) const {
  const bool depthOneCap = !settings.ProcessOnlyFirstHTMLPage && settings.Depth == 1 &&
                           pagesRead_ > DepthOnePageCap;
  const bool mostPages =
      settings.ProcessMaxPageVisit > 1 && pagesRead_ >= settings.ProcessMaxPageVisit;
  const bool bigSite = settings.StopBigBlackHoleSites && !fromSearchEngines &&
                       !settings.ProcessOnlyFirstHTMLPage &&
                       pagesRead_ > settings.PageReadCountOfStopBigBlackHoleSites;
  return depthOneCap || mostPages || bigSite;
}

output::TWriteResult TSiteCrawl::WriteSoFar(const state::CrawlState& run, bool emails,
                                            output::TDataFileSink& sink) {
  return WritePendingBlock(run, pending_, mainUrl_, emails, false, sink);
}

output::TWriteResult TSiteCrawl::WriteBatch(const state::CrawlState& run, bool emails,
                                            output::TDataFileSink& sink) {
  return WritePendingBlock(run, pending_, mainUrl_, emails, true, sink);
}

output::TWriteResult WritePendingBlock(const state::CrawlState& run, state::TSitePending& pending,
                                       const std::string& mainUrl, bool emails, bool closeBatch,
                                       output::TDataFileSink& sink) {
  const auto write = closeBatch ? output::SavePendingList : output::SavePendingPart;
  const std::string& folder = run.DownloadSession.SaveInFolder;
  return emails ? write(run, pending, mainUrl, folder + output::EmailFileName, output::EmailsKind,
                        sink)
                : write(run, pending, mainUrl, folder + output::UrlFileName, output::UrlsKind,
                        sink);
}

}  // namespace quarvel::crawl
