#pragma once
// What the link rules made of a link value, remembered per folder of the site, and of a
// resolved link, remembered for the whole site. The rules are a pure function of the value, the
// page's folder and the site context, and the pages of a site hold the same navigation links
// again and again (under other relative forms in other folders): a value met before on a page of
// the same folder, or a link resolved before, under the same settings and site, is not worked out
// again. Each worker keeps its own memo.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analysis/findings.h"
#include "analysis/site_context.h"
#include "base/string_table.h"

namespace quarvel::analysis {

// The findings of one link value and the text that stands for it in the page copy of the
// script scan.
struct TLinkOutcome {
  // Given again as a group by every page that holds the value; null when there are none.
  std::shared_ptr<const TFindings> Findings;
  // The address of a "mailto:" value, given after Findings on pages that collect addresses.
  TFindings Mailto;
  std::string CopyText;
  // The page copy keeps the value itself (CopyText is not used).
  bool KeepValue = false;
};

class TLinkMemo {
 public:
  // The outcomes of the link values of one folder's pages.
  class TFolder {
   public:
    TFolder() = default;
    // The remembered outcome of the value, or the one work() gives (remembered from now on).
    // work is any callable: asked for every link of every page, it is called without a
    // wrapper of its own. The outcome stays valid until the memo takes the next one.
    template <typename Work>
    const TLinkOutcome& Outcome(bool valueTag, std::string_view value, const Work& work) {
      // The values of "VALUE" attributes apart: the rules treat them otherwise.
      return memo_->Remembered(valueTag ? space_ + 1 : space_, value, work);
    }

   private:
    friend class TLinkMemo;
    TFolder(TLinkMemo& memo, std::uint32_t space) : memo_(&memo), space_(space) {}
    TLinkMemo* memo_ = nullptr;
    std::uint32_t space_ = 0;
  };

  // The memos of all workers together hold about this many outcomes at most: a worker's memo
  // is emptied once it holds its share. The links of a site repeat within a few pages, so a
  // small memo keeps nearly all of its use; an outcome with its findings takes about half a
  // kilobyte, and a crawl at 20 downloads stays within its memory this way.
  static constexpr std::size_t OutcomeBudget = 16000;

  // The memo of one of workers workers (0 or 1: it has the whole budget).
  explicit TLinkMemo(unsigned workers = 1) { ShareBudgetAmong(workers); }
  // From now on the budget is shared among this many workers.
  void ShareBudgetAmong(unsigned workers);

  // Readies the memo for a page of ctx: emptied first when ctx differs from the one it was kept
  // for, or once it holds its share.
  void KeepFor(const TSiteContext& ctx);
  TFolder Folder(const std::string& pageFolder);
  // The remembered outcome of a resolved link, or the one work() gives.
  template <typename Work>
  const TLinkOutcome& Target(std::string_view resolved, const Work& work) {
    return Remembered(TargetSpace, resolved, work);
  }

 private:
  // The outcomes of resolved links have space 0, those of folder k's values 2k + 1 and, of
  // "VALUE" attributes, 2k + 2.
  static constexpr std::uint32_t TargetSpace = 0;

  template <typename Work>
  const TLinkOutcome& Remembered(std::uint32_t space, std::string_view text, const Work& work) {
    const TOutcomes::TKey key(space, text);
    if (const TLinkOutcome* kept = outcomes_.Find(key)) return *kept;
    // work() may remember outcomes of its own: the key is placed afterwards.
    return outcomes_.Add(key, work());
  }
  void Empty();

  using TOutcomes = base::TStringTable<TLinkOutcome>;
  std::optional<TSiteContext> context_;
  std::size_t share_ = OutcomeBudget;
  TOutcomes outcomes_;
  std::unordered_map<std::string, std::uint32_t> folders_;
};

}  // namespace quarvel::analysis
