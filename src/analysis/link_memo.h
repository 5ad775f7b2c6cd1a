#pragma once
// What the link rules made of a link value, remembered per folder of the site, and of a
// resolved link, remembered for the whole site. The rules are a pure function of the value, the
// page's folder and the page context, and the pages of a site hold the same navigation links
// again and again (under other relative forms in other folders): a value met before on a page of
// the same folder, or a link resolved before, under the same settings and site, is not worked out
// again. Each thread keeps its own memo.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analysis/findings.h"
#include "analysis/page_context.h"

namespace quarvel::analysis {

// The findings of one link value and the text that stands for it in the page copy of the
// script scan.
struct TLinkOutcome {
  // Shared by every page that gives it again; null when the value gives no finding.
  std::shared_ptr<const TFindings> Findings;
  std::string CopyText;
  // The page copy keeps the value itself (CopyText is not used).
  bool KeepValue = false;
};

class TLinkMemo {
 public:
  // The outcomes of the link values of one folder's pages.
  class TFolder {
   public:
    // The remembered outcome of the value, or the one work() gives (remembered from now on).
    // work is any callable: asked for every link of every page, it is called without a
    // wrapper of its own.
    template <typename Work>
    const TLinkOutcome& Outcome(bool valueTag, std::string_view value, const Work& work) {
      TOutcomes& outcomes = valueTag ? valueOutcomes_ : outcomes_;
      if (const auto it = outcomes.find(value); it != outcomes.end()) return it->second;
      ++memo_.outcomes_;
      return outcomes.emplace(value, work()).first->second;
    }

   private:
    friend class TLinkMemo;
    struct THash {
      using is_transparent = void;
      std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using TOutcomes = std::unordered_map<std::string, TLinkOutcome, THash, std::equal_to<>>;
    explicit TFolder(TLinkMemo& memo) : memo_(memo) {}
    TLinkMemo& memo_;
    // The values of "VALUE" attributes apart: the rules treat them otherwise.
    TOutcomes outcomes_;
    TOutcomes valueOutcomes_;
  };

  // The memos of all threads together hold about this many outcomes at most: a thread's memo
  // is emptied once it holds its share. The links of a site repeat within a few pages, so a
  // small memo keeps nearly all of its use.
  static constexpr std::size_t OutcomeBudget = 32000;
  // From now on the budget is shared among this many threads (0 or 1: one has it all).
  static void ShareBudgetAmong(unsigned threads);

  // This thread's memo for ctx: emptied first when ctx differs from the one it was kept for.
  static TLinkMemo& For(const TPageContext& ctx);
  TFolder& Folder(const std::string& pageFolder);
  // The remembered outcome of a resolved link, or the one work() gives.
  template <typename Work>
  const TLinkOutcome& Target(const std::string& resolved, const Work& work) {
    if (const auto it = targets_.find(resolved); it != targets_.end()) return it->second;
    ++outcomes_;
    return targets_.emplace(resolved, work()).first->second;
  }

 private:
  struct TContext {
    state::ExtractionSettings Settings;
    state::TSiteFolders Site;
    bool OnStartSource = false;
    bool FromSearchEngines = false;
    bool FromURLFile = false;
    state::UrlList SearchEngineDomains;
    std::string ImageExtensions;
    bool ForceDomainCheck = false;
  };
  bool KeptFor(const TPageContext& ctx) const;
  void Reset(const TPageContext& ctx);

  TContext context_;
  bool empty_ = true;
  std::size_t outcomes_ = 0;
  std::unordered_map<std::string, TFolder> folders_;
  std::unordered_map<std::string, TLinkOutcome> targets_;
};

}  // namespace quarvel::analysis
