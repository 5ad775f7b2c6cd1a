#pragma once
// The ordered string list of the crawl frontier. Membership ("does it hold this text, ignoring
// the case of A to Z") is answered in constant time from an index kept beside the order;
// appending, inserting at the front and taking from the front are cheap.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarvel::state {

class UrlList {
 public:
  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const std::string& operator[](std::size_t index) const { return items_[index]; }
  const std::string& Front() const { return items_.front(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Case-blind membership (A to Z only).
  bool Contains(std::string_view text) const;
  // Index of the first entry equal to text ignoring case, or -1 (linear).
  long IndexOf(std::string_view text) const;

  void Add(std::string text);
  // Appends unless the list holds the text already; returns whether it was added.
  bool AddUnique(std::string text);
  void InsertFront(std::string text);
  // Removes and returns the first entry; the list must not be empty.
  std::string TakeFront();
  void Delete(std::size_t index);
  void Clear();

  std::vector<std::string> ToVector() const { return {items_.begin(), items_.end()}; }
  // The same entries in the same order (letter case included).
  bool operator==(const UrlList& other) const { return items_ == other.items_; }
  void Assign(const std::vector<std::string>& lines);

 private:
  void Index(const std::string& text);
  void Unindex(const std::string& text);
  std::deque<std::string> items_;
  std::unordered_map<std::string, std::size_t> counts_;  // lowered text -> occurrences
};

}  // namespace quarvel::state
