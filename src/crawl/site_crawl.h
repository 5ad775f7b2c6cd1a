#pragma once
// One site of a run, from its start to its end: its counters and the page limits they reach,
// the hosts its contact search has asked for, what it found and has not yet put in the data
// files for good, and when its periodic writes are due. A site is created when it starts and
// goes at the switch after its end has written its batches; the run keeps what belongs to every
// site (the data files' folder, the counters, the waiting sites). Nothing here is shared
// between two sites, so two of them may be crawled side by side.

#include <cstdint>
#include <string>
#include <vector>

#include "output/data_files.h"
#include "output/write_result.h"
#include "state/crawl_state.h"
#include "state/site_folders.h"
#include "state/site_frontier.h"
#include "state/site_pending.h"

namespace quarvel::crawl {

// A site crawled with depth 1 outside one-page-per-site mode ends after this many pages.
inline constexpr int DepthOnePageCap = 200;

class TSiteCrawl {
 public:
  // The site mainUrl starts when the run has read pagesRead pages. Its batch starts with what
  // the sites before it could not write (unwritten), so that nothing found is lost; its frontier
  // with the start list the run made for it (its start URL, a URL file, queries, a reopened
  // queue).
  TSiteCrawl(std::string mainUrl, state::TCounter pagesRead, state::TSitePending unwritten = {},
             state::TSiteFrontier frontier = {});

  const std::string& MainURL() const { return mainUrl_; }
  // The folder of the start URL and the site's root, as the link rules compare with them.
  const state::TSiteFolders& Folders() const { return folders_; }

  // The documents and document bytes the site has read.
  int PagesRead() const { return pagesRead_; }
  std::int64_t BytesRead() const { return bytesRead_; }
  void PageRead() { pagesRead_ += 1; }
  void BytesArrived(std::int64_t bytes) { bytesRead_ += bytes; }
  // The site has read as many pages as its settings let it: the cap of a depth-1 crawl, the
  // most pages per site, or the stop of very big sites (never in a run from search engines).
  bool PageLimitReached(const state::ExtractionSettings& settings, bool fromSearchEngines) const;

  // The hosts (lower case) the contact search has been asked about for this site; a host not
  // asked about before is added and gives true.
  bool NewContactHost(const std::string& host) { return contactHosts_.AddUnique(host); }
  const state::UrlList& ContactHosts() const { return contactHosts_; }
  // Those of a reopened run, as its log kept them.
  void TakeContactHosts(const std::vector<std::string>& hosts) { contactHosts_.Assign(hosts); }
  state::TSitePending& Pending() { return pending_; }
  const state::TSitePending& Pending() const { return pending_; }
  // The site's queue and AllURLList.
  state::TSiteFrontier& Frontier() { return frontier_; }
  const state::TSiteFrontier& Frontier() const { return frontier_; }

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
  // The site has ended: its frontier, for the run to keep until the next site takes it over.
  state::TSiteFrontier TakeFrontier() { return std::move(frontier_); }

 private:
  std::string mainUrl_;
  state::TSiteFolders folders_;
  int pagesRead_ = 0;
  // 64 bits: a long crawl of one big site passes 2 GiB, and a signed 32-bit sum would overflow.
  std::int64_t bytesRead_ = 0;
  state::UrlList contactHosts_;
  state::TSitePending pending_;
  state::TSiteFrontier frontier_;
  state::TCounter pagesAtLastWrite_ = 0;
};

// The batch of pending addresses (emails) or URLs to its file in the run folder: the whole
// batch (closeBatch), or what is new of it so far. mainUrl is the page of addresses without one.
output::TWriteResult WritePendingBlock(const state::CrawlState& run, state::TSitePending& pending,
                                       const std::string& mainUrl, bool emails, bool closeBatch,
                                       output::TDataFileSink& sink);

}  // namespace quarvel::crawl
