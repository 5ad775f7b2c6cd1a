#pragma once
// AllURLList: every URL queued for the current site, in the order queued. A site with endless
// links makes it grow with every page read, so it is kept small: membership is a set of 64-bit
// fingerprints of the case-folded texts (one open table, no allocation per URL), and the texts
// themselves, which only the extraction log reads back, are kept in order with each one's
// beginning shared with the text before it left out (the URLs of one site mostly share their
// scheme, host and folders).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::state {

class TSeenUrls {
 public:
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // Case-blind (A to Z only). Two texts with the same fingerprint pass for one: for n URLs
  // of a site the chance that any two of them collide is about n * n / 2^65, under one in ten
  // million for a million URLs, and the cost of one is a page not read.
  bool Contains(std::string_view url) const;
  // Appends the text, also one that is there already.
  void Add(std::string_view url);
  void Clear();
  void Assign(const std::vector<std::string>& urls);

  // Every text in its order, letter case as added.
  void ForEach(const std::function<void(const std::string&)>& each) const;
  std::vector<std::string> ToVector() const;

 private:
  // Never 0, which marks a free slot.
  static std::uint64_t Fingerprint(std::string_view url);
  // The slot that holds the fingerprint, or the free one where it would go.
  std::size_t SlotOf(std::uint64_t fingerprint) const;
  void Grow();

  // Linear probing, at most 70% full; a power of two in size, or empty.
  std::vector<std::uint64_t> slots_;
  std::size_t fingerprints_ = 0;
  // Each text as the length it shares with the one before, the length of the rest and the rest,
  // in blocks that are never moved once made.
  std::vector<std::string> blocks_;
  std::string last_;
  std::size_t count_ = 0;
};

}  // namespace quarvel::state
