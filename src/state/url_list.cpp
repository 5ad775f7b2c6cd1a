/*
 * Keeps a deque for the order and a map of lowered texts with their occurrence counts for fast
 * lookup. Each change to the entries updates both, since Contains reads only the map.
 */
#include "state/url_list.h"

#include "base/text_compare.h"

namespace quarvel::state {

bool UrlList::Contains(std::string_view text) const {
  return counts_.contains(base::LowerAscii(text));
}

long UrlList::IndexOf(std::string_view text) const {
  // A miss is answered from the map without scanning.
  if (!Contains(text)) return -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (base::SameTextAnsi(items_[i], text)) return static_cast<long>(i);
  }
  return -1;
}

void UrlList::Index(const std::string& text) { ++counts_[base::LowerAscii(text)]; }

void UrlList::Unindex(const std::string& text) {
  const auto it = counts_.find(base::LowerAscii(text));
  if (it == counts_.end()) return;
  // Contains tests for the key alone, so a zero count must go. With "A.com" and "a.com" held,
  // deleting one leaves 1 and the text still counts as present.
  if (--it->second == 0) counts_.erase(it);
}

void UrlList::Add(std::string text) {
  Index(text);
  items_.push_back(std::move(text));
}

bool UrlList::AddUnique(std::string text) {
  if (Contains(text)) return false;
  Add(std::move(text));
  return true;
}

void UrlList::InsertFront(std::string text) {
  Index(text);
  items_.push_front(std::move(text));
}

std::string UrlList::TakeFront() {
  std::string text = std::move(items_.front());
  items_.pop_front();
  Unindex(text);
  return text;
}

void UrlList::Delete(std::size_t index) {
  if (index >= items_.size()) return;
  // Before the erase, while the index still names this entry.
  Unindex(items_[index]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void UrlList::Clear() {
  items_.clear();
  counts_.clear();
}

void UrlList::Assign(const std::vector<std::string>& lines) {
  Clear();
  for (const auto& line : lines) Add(line);
}

}  // namespace quarvel::state
