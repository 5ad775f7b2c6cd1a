#pragma once
// One site of a run, from its start to its end: what it found and has not yet put in the data
// files for good, and when its periodic writes are due. A site is created when it starts and
// goes once its end has written its batches; the run keeps what belongs to every site (the data
// files' folder, the counters, the waiting sites). Nothing here is shared between two sites, so
// two of them may be crawled side by side.

#include <string>

#include "output/data_files.h"
#include "output/write_result.h"
#include "state/crawl_state.h"
#include "state/site_pending.h"

namespace quarvel::crawl {

class TSiteCrawl {
 public:
  // The site mainUrl starts when the run has read pagesRead pages. Its batch starts with what
  // the sites before it could not write (unwritten), so that nothing found is lost.
  TSiteCrawl(std::string mainUrl, state::TCounter pagesRead, state::TSitePending unwritten = {});

  const std::string& MainURL() const { return mainUrl_; }
  state::TSitePending& Pending() { return pending_; }
  const state::TSitePending& Pending() const { return pending_; }

  // The periodic writes of the site's batches are due once the run has read this many pages
  // since the site's last one (or its start).
  bool WriteDue(state::TCounter pagesRead, int everyPages) const {
    return pagesRead - pagesAtLastWrite_ >= everyPages;
  }
  // The periodic writes are made now, when the run has read pagesRead pages.
  void NoteWrites(state::TCounter pagesRead) { pagesAtLastWrite_ = pagesRead; }
  // What is new of the site's addresses (emails) or URLs goes to its data file in the run's
  // folder; the batch stays to collect the rest of the site.
  output::TWriteResult WriteSoFar(const state::CrawlState& run, bool emails,
                                  output::TDataFileSink& sink);
  // The whole batch of addresses or URLs is written and closed (the end of the site, or of a
  // pass of one page per site).
  output::TWriteResult WriteBatch(const state::CrawlState& run, bool emails,
                                  output::TDataFileSink& sink);

  // The site has ended: what its writes could not put in the data files, for the run to keep.
  state::TSitePending TakeUnwritten() { return std::move(pending_); }

 private:
  std::string mainUrl_;
  state::TSitePending pending_;
  state::TCounter pagesAtLastWrite_ = 0;
};

// The batch of pending addresses (emails) or URLs to its file in the run folder: the whole
// batch (closeBatch), or what is new of it so far. mainUrl is the page of addresses without one.
output::TWriteResult WritePendingBlock(const state::CrawlState& run, state::TSitePending& pending,
                                       const std::string& mainUrl, bool emails, bool closeBatch,
                                       output::TDataFileSink& sink);

}  // namespace quarvel::crawl
