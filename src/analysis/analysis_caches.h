#pragma once
// What the analysis keeps from one page to the next to read the next ones faster: the link
// memo, the texts of names and the charset converters of titles. A worker owns one and hands it
// to every analysis it runs; it is never shared between threads. What it keeps changes only how
// fast the findings are worked out, never what they are.

#include "analysis/link_memo.h"
#include "analysis/name_hash.h"
#include "analysis/page_title.h"

namespace quarvel::analysis {

struct TAnalysisCaches {
  // The caches of one of workers workers (0 or 1: the only one).
  explicit TAnalysisCaches(unsigned workers = 1) : LinkMemo(workers) {}

  TLinkMemo LinkMemo;
  TNameTexts NameTexts;
  TCharsetConverters Converters;
};

}  // namespace quarvel::analysis
