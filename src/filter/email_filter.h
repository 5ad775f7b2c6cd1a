#pragma once
// One filter run: every row goes to the kept rows or to the skipped rows with the reason of
// the first test it fails. The tests, in their order: repeated address, removed domain,
// removed word, missing word, missing title word, repeated page host, address not of the page
// host, and one address per e-mail domain (where mail services may be exempt and a preferred
// address may take the place of the one kept so far).

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analysis/url_model.h"
#include "filter/list_file.h"
#include "filter/options.h"

namespace quarvel::filter {

struct TSkippedRow {
  TListRow Row;
  std::string Reason;
};

class TEmailFilter {
 public:
  // The options must outlive the run; rows: how many rows are coming, when known.
  explicit TEmailFilter(const TOptions& options, std::size_t rows = 0);

  // Sorts one row in; a row without an address goes to neither side.
  void Filter(TListRow row);

  std::size_t KeptCount() const { return kept_.size() - givenWay_; }
  std::size_t SkippedCount() const { return skipped_.size(); }

  // The kept rows in their order, without those that gave way to a preferred address; and the
  // skipped rows in the order they were skipped. Each hands its rows over once.
  std::vector<TListRow> TakeKept();
  std::vector<TSkippedRow> TakeSkipped();

 private:
  // The reason of the first failing test, or nothing when the row passes them all.
  const char* FirstFailure(const TListRow& row, const std::string& host);
  bool OnePerDomain(const TListRow& row);
  // The host of a page URL without its leading "www." and "ftp." parts; empty without URL.
  std::string PageHost(const std::string& url);

  struct TKeptAddress {
    std::string Address;
    std::size_t Row = 0;  // in kept_
  };

  const TOptions& options_;
  analysis::TURL urlSplitter_;
  // Seen addresses, hosts and domains, lowered.
  std::unordered_set<std::string> seenAddresses_;
  std::unordered_set<std::string> seenHosts_;
  std::unordered_map<std::string, TKeptAddress> seenDomains_;

  std::vector<TListRow> kept_;
  // Rows of kept_ whose place a preferred address took; they are in skipped_ now.
  std::vector<bool> gaveWay_;
  std::size_t givenWay_ = 0;
  std::vector<TSkippedRow> skipped_;
};

}  // namespace quarvel::filter
