#include "state/seen_urls.h"

#include <algorithm>

#include "base/text_compare.h"

namespace quarvel::state {
namespace {

constexpr std::size_t BlockSize = 64 * 1024;

void PutLength(std::string& block, std::size_t length) {
  for (; length >= 0x80; length >>= 7) block += static_cast<char>(0x80 | (length & 0x7F));
  block += static_cast<char>(length);
}

std::size_t TakeLength(const std::string& block, std::size_t& at) {
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(block[at++]);
    length |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return length;
  }
}

std::size_t SharedLength(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + most, b.begin()).first -
                                  a.begin());
}

}  // namespace

// The standard library's string hash is a 64-bit one here.
std::uint64_t TSeenUrls::Fingerprint(std::string_view url) {
  const std::uint64_t fingerprint = std::hash<std::string_view>{}(base::LowerAscii(url));
  return fingerprint == 0 ? 1 : fingerprint;
}

std::size_t TSeenUrls::SlotOf(std::uint64_t fingerprint) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(fingerprint) & mask;
  while (slots_[slot] != 0 && slots_[slot] != fingerprint) slot = (slot + 1) & mask;
  return slot;
}

void TSeenUrls::Grow() {
  std::vector<std::uint64_t> kept(std::max<std::size_t>(1024, 2 * slots_.size()), 0);
  kept.swap(slots_);  // slots_ is the bigger table now, empty
  for (const std::uint64_t fingerprint : kept) {
    if (fingerprint != 0) slots_[SlotOf(fingerprint)] = fingerprint;
  }
}

bool TSeenUrls::Contains(std::string_view url) const {
  return !slots_.empty() && slots_[SlotOf(Fingerprint(url))] != 0;
}

void TSeenUrls::Add(std::string_view url) {
  if (10 * (fingerprints_ + 1) > 7 * slots_.size()) Grow();
  const std::uint64_t fingerprint = Fingerprint(url);
  std::uint64_t& slot = slots_[SlotOf(fingerprint)];
  if (slot == 0) ++fingerprints_;
  slot = fingerprint;
  const std::size_t shared = SharedLength(last_, url);
  const std::string_view rest = url.substr(shared);
  // Two lengths of at most ten bytes each go before the rest.
  const std::size_t entry = rest.size() + 20;
  if (blocks_.empty() || blocks_.back().size() + entry > blocks_.back().capacity()) {
    blocks_.emplace_back().reserve(std::max(BlockSize, entry));
  }
  std::string& block = blocks_.back();
  PutLength(block, shared);
  PutLength(block, rest.size());
  block.append(rest);
  last_.assign(url);
  ++count_;
}

void TSeenUrls::Clear() {
  slots_ = {};
  fingerprints_ = 0;
  blocks_ = {};
  last_.clear();
  count_ = 0;
}

void TSeenUrls::Assign(const std::vector<std::string>& urls) {
  Clear();
  for (const std::string& url : urls) Add(url);
}

void TSeenUrls::ForEach(const std::function<void(const std::string&)>& each) const {
  std::string url;
  for (const std::string& block : blocks_) {
    for (std::size_t at = 0; at < block.size();) {
      const std::size_t shared = TakeLength(block, at);
      const std::size_t rest = TakeLength(block, at);
      url.resize(shared);
      url.append(block, at, rest);
      at += rest;
      each(url);
    }
  }
}

std::vector<std::string> TSeenUrls::ToVector() const {
  std::vector<std::string> urls;
  urls.reserve(count_);
  ForEach([&](const std::string& url) { urls.push_back(url); });
  return urls;
}

}  // namespace quarvel::state
