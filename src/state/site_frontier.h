#pragma once
// What one site has still to fetch: its queue with every URL it ever held, and the count of
// waiting URLs the window shows. Every change of the count goes through here, so that it keeps
// its meaning: it grows by one for every link appended, shrinks by one for every URL taken
// (never below 0), and is set to the queue's length whenever a whole list is put in place. URLs
// put in front or appended without counting (contact queries, their results, a start list) are
// not counted until then. Nothing here is shared with another site's frontier.

#include <string>
#include <string_view>
#include <vector>

#include "state/seen_urls.h"
#include "state/url_list.h"

namespace quarvel::state {

// The queue refuses new links at this count; the external-site list never grows past it.
inline constexpr long MaxQueuedUrls = 25000;

class TSiteFrontier {
 public:
  const UrlList& Queue() const { return queue_; }  // URLQueue, in dispatch order
  const TSeenUrls& Seen() const { return seen_; }  // AllURLList: every URL queued for the site
  int QueuedCount() const { return queuedCount_; }
  // The URL is waiting or was queued for this site before (case-blind).
  bool Knows(std::string_view url) const { return seen_.Contains(url) || queue_.Contains(url); }
  // A new link of the site: into AllURLList and at the end of the queue, counted. Refused
  // (false) once the count has reached MaxQueuedUrls.
  bool Append(std::string url);
  // At the end of the queue without counting, unless the queue holds it already.
  bool AppendUncounted(std::string url);
  // In front of the queue without counting.
  void PutFront(std::string url);
  // URLs taken and given back, in their order: in front of the queue, counted again.
  void PutBack(std::vector<std::string> urls);
  // Takes the first waiting URL and counts it down; the queue must not be empty.
  std::string TakeNext();
  // Into AllURLList only: the start URL of a site.
  void MarkSeen(std::string_view url) { seen_.Add(url); }
  // The count becomes the queue's length.
  void Recount() { queuedCount_ = static_cast<int>(queue_.Count()); }
  // A new site starts counting from 0.
  void ResetCount() { queuedCount_ = 0; }
  // Empties the queue and AllURLList.
  void ClearSite();
  // The lists of a run put back as a log kept them; the count becomes the queue's length.
  void Restore(const std::vector<std::string>& seen, const std::vector<std::string>& queue);
  // The one-page-per-site move: the waiting sites become the queue, AllURLList holds them after
  // mainUrl, and the count is the queue's length.
  void StartWithSites(const std::string& mainUrl, const std::vector<std::string>& sites);

 private:
  UrlList queue_;
  TSeenUrls seen_;
  int queuedCount_ = 0;
};

}  // namespace quarvel::state
