/*
 * Sorts list rows into kept and skipped ones, one at a time. Filter works out the page host if a
 * test needs it, runs FirstFailure, and stores the row with its reason or among the kept. The
 * tests share sets of what was seen before, so the result depends on the order of the rows.
 * OnePerDomain can still move an earlier kept row to the skipped side; its slot in kept_ is only
 * flagged, and TakeKept leaves it out.
 */
#include "filter/email_filter.h"

#include <optional>
#include <utility>

#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::filter {
namespace {

constexpr const char* RepeatedAddress = "重复的 E-mail";
constexpr const char* RemovedDomain = "域来自于移除列表";
constexpr const char* RemovedWord = "移除列表中已存在的单词";
constexpr const char* MissingWord = "未包含需要包含的单词";
constexpr const char* MissingTitleWord = "标题页面未包含需要包含的单词";
constexpr const char* RepeatedHost = "重复的 URL 域";
constexpr const char* ForeignDomain = "域不匹配";
constexpr const char* RepeatedDomain = "重复的域";

std::string PreferredFound(const std::string& address) {
  return "已找到优先选择 (" + address + ")";
}

// An empty entry never matches.
bool EndsWithAny(std::string_view text, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    if (base::EndsWithText(text, entry)) return true;
  }
  return false;
}

bool ContainsAny(std::string_view text, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    if (base::ContainsText(text, entry)) return true;
  }
  return false;
}

// The position of the last preference the address begins with.
std::optional<std::size_t> PreferenceRank(std::string_view address,
                                          const std::vector<std::string>& preferences) {
  // Counts down with an unsigned index: the test comes before the decrement, so i never wraps
  // inside the loop and an empty list is passed over.
  for (std::size_t i = preferences.size(); i-- > 0;) {
    if (base::StartsWithText(address, preferences[i])) return i;
  }
  return std::nullopt;
}

// The text after the first "@", or the whole address without one.
std::string_view DomainOf(std::string_view address) {
  const std::size_t at = address.find('@');
  return at == std::string_view::npos ? address : address.substr(at + 1);
}

}  // namespace

TEmailFilter::TEmailFilter(const TOptions& options, std::size_t rows) : options_(options) {
  // The seen sets never grow beyond one entry a row: growing them step by step would hash
  // every entry again and again.
  if (options.RemoveDuplicates) seenAddresses_.reserve(rows);
  if (options.NoDuplicateURLDomains) seenHosts_.reserve(rows);
  if (options.NoDuplicateDomains) seenDomains_.reserve(rows);
}

void TEmailFilter::Filter(TListRow row) {
  if (row.Address.empty()) return;
  const bool hostTested = options_.NoDuplicateURLDomains || options_.MatchEmailAndDomain;
  const std::string host = hostTested ? PageHost(row.URL) : std::string();
  if (const char* reason = FirstFailure(row, host)) {
    skipped_.push_back({std::move(row), reason});
    return;
  }
  // The row must land at the index OnePerDomain has just recorded, kept_.size() before this push,
  // and gaveWay_ must grow with it.
  kept_.push_back(std::move(row));
  gaveWay_.push_back(false);
}

std::string TEmailFilter::PageHost(const std::string& url) {
  if (url.empty()) return {};
  urlSplitter_.SetUrl(url);
  return base::StripLeading(base::StripLeading(urlSplitter_.Host, "www."), "ftp.");
}

const char* TEmailFilter::FirstFailure(const TListRow& row, const std::string& host) {
  const TOptions& o = options_;
  const std::string& address = row.Address;
  // The address is recorded even if the row fails a later test, so a second copy of a removed
  // address is reported as repeated.
  if (o.RemoveDuplicates && !seenAddresses_.insert(base::LowerAscii(address)).second) {
    return RepeatedAddress;
  }
  if (o.RemoveDomains && EndsWithAny(address, o.RemoveDomainsList)) return RemovedDomain;
  if (o.RemoveWords && ContainsAny(address, o.RemoveWordsList)) return RemovedWord;
  if (o.IncludeWords && !ContainsAny(address, o.IncludeWordsList)) return MissingWord;
  if (o.TitleIncludeWords &&
      (row.Title.empty() || !ContainsAny(row.Title, o.TitleIncludeWordsList))) {
    return MissingTitleWord;
  }
  // Rows without URL share the empty host.
  if (o.NoDuplicateURLDomains && !seenHosts_.insert(base::LowerAscii(host)).second) {
    return RepeatedHost;
  }
  if (o.MatchEmailAndDomain && !host.empty() && !base::EndsWithText(address, host)) {
    return ForeignDomain;
  }
  // This test has to stay last: it records the row as kept for its domain, which is only true if
  // nothing after it can refuse the row.
  if (o.NoDuplicateDomains && !OnePerDomain(row)) return RepeatedDomain;
  return nullptr;
}

// Whether the row may be kept beside the address kept for its domain; a preferred address
// takes that address's place, and the row that held it moves to the skipped rows.
bool TEmailFilter::OnePerDomain(const TListRow& row) {
  const TOptions& o = options_;
  const auto [domain, firstOfDomain] =
      seenDomains_.try_emplace(base::LowerAscii(DomainOf(row.Address)));
  // A reference into the map, so the assignments below update the stored entry.
  TKeptAddress& keptAddress = domain->second;
  if (firstOfDomain) {
    keptAddress = {row.Address, kept_.size()};
    return true;
  }
  if (!o.ExceptMailServices && !o.Preference) return false;
  // A mail service address is kept as well, without becoming the address that stands for its
  // domain.
  if (o.ExceptMailServices && EndsWithAny(row.Address, o.MailServicesList)) return true;
  if (!o.Preference) return false;
  const auto rank = PreferenceRank(row.Address, o.PreferencesList);
  if (!rank) return false;
  const auto keptRank = PreferenceRank(keptAddress.Address, o.PreferencesList);
  // The lower rank wins and a tie leaves the earlier row. With the preferences "info" and "sales",
  // info@ (0) replaces sales@ (1), but not the reverse; a kept address without a rank gives way to
  // any preferred one.
  if (keptRank && *rank >= *keptRank) return false;

  // The row is copied and its slot stays, because erasing it would shift the positions stored for
  // other domains.
  skipped_.push_back({kept_[keptAddress.Row], PreferredFound(row.Address)});
  gaveWay_[keptAddress.Row] = true;
  ++givenWay_;
  keptAddress = {row.Address, kept_.size()};
  return true;
}

// To be called once all rows are in: seenDomains_ still holds positions in kept_, which is emptied
// here.
std::vector<TListRow> TEmailFilter::TakeKept() {
  std::vector<TListRow> rows;
  rows.reserve(KeptCount());
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (!gaveWay_[i]) rows.push_back(std::move(kept_[i]));
  }
  kept_.clear();
  gaveWay_.clear();
  givenWay_ = 0;
  return rows;
}

std::vector<TSkippedRow> TEmailFilter::TakeSkipped() { return std::exchange(skipped_, {}); }

}  // namespace quarvel::filter
