#include "state/site_frontier.h"

#include <vector>

namespace quarvel::state {

bool TSiteFrontier::Append(std::string url) {
  if (queuedCount_ >= MaxQueuedUrls) return false;
  seen_.Add(url);
  queue_.Add(std::move(url));
  ++queuedCount_;
  return true;
}

bool TSiteFrontier::AppendUncounted(std::string url) {
  return queue_.AddUnique(std::move(url));
}

void TSiteFrontier::PutFront(std::string url) { queue_.InsertFront(std::move(url)); }

void TSiteFrontier::PutBack(std::vector<std::string> urls) {
  for (auto it = urls.rbegin(); it != urls.rend(); ++it) queue_.InsertFront(std::move(*it));
  queuedCount_ += static_cast<int>(urls.size());
}

std::string TSiteFrontier::TakeNext() {
  if (queuedCount_ > 0) --queuedCount_;
  return queue_.TakeFront();
}

void TSiteFrontier::ClearSite() {
  queue_.Clear();
  seen_.Clear();
}

void TSiteFrontier::Restore(const std::vector<std::string>& seen,
                            const std::vector<std::string>& queue) {
  seen_.Assign(seen);
  queue_.Assign(queue);
  Recount();
}

void TSiteFrontier::StartWithSites(const std::string& mainUrl,
                                   const std::vector<std::string>& sites) {
  queue_.Assign(sites);
  seen_.Clear();
  seen_.Add(mainUrl);
  for (const std::string& url : queue_) seen_.Add(url);
  Recount();
}

}  // namespace quarvel::state
