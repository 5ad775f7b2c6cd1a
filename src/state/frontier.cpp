#include "state/frontier.h"

#include <vector>

namespace quarvel::state {

bool TFrontier::Append(std::string url) {
  if (queuedCount_ >= MaxQueuedUrls) return false;
  seen_.Add(url);
  queue_.Add(std::move(url));
  ++queuedCount_;
  return true;
}

bool TFrontier::AppendUncounted(std::string url) { return queue_.AddUnique(std::move(url)); }

void TFrontier::PutFront(std::string url) { queue_.InsertFront(std::move(url)); }

void TFrontier::PutBack(std::vector<std::string> urls) {
  for (auto it = urls.rbegin(); it != urls.rend(); ++it) queue_.InsertFront(std::move(*it));
  queuedCount_ += static_cast<int>(urls.size());
}

std::string TFrontier::TakeNext() {
  if (queuedCount_ > 0) --queuedCount_;
  return queue_.TakeFront();
}

void TFrontier::ClearSite() {
  queue_.Clear();
  seen_.Clear();
}

void TFrontier::Restore(const std::vector<std::string>& seen,
                        const std::vector<std::string>& queue,
                        const std::vector<std::string>& sites) {
  seen_.Assign(seen);
  queue_.Assign(queue);
  sites_.Assign(sites);
  Recount();
}

bool TFrontier::AddSite(std::string url) {
  if (sites_.Count() >= static_cast<std::size_t>(MaxQueuedUrls)) return false;
  return sites_.AddUnique(std::move(url));
}

std::string TFrontier::TakeSite() { return sites_.TakeFront(); }

void TFrontier::KeepSites(const std::function<bool(const std::string&)>& keep) {
  std::vector<std::string> kept;
  for (const std::string& site : sites_) {
    if (keep(site)) kept.push_back(site);
  }
  sites_.Assign(kept);
}

void TFrontier::SitesBecomeQueue(const std::string& mainUrl) {
  queue_.Assign(sites_.ToVector());
  sites_.Clear();
  seen_.Clear();
  seen_.Add(mainUrl);
  for (const std::string& url : queue_) seen_.Add(url);
  Recount();
}

}  // namespace quarvel::state
