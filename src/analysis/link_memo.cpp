#include "analysis/link_memo.h"

#include <algorithm>
#include <atomic>

namespace quarvel::analysis {

namespace {
std::atomic<std::size_t> outcomeShare{TLinkMemo::OutcomeBudget};
}  // namespace

void TLinkMemo::ShareBudgetAmong(unsigned threads) {
  outcomeShare.store(OutcomeBudget / std::max(threads, 1u), std::memory_order_relaxed);
}

TLinkMemo& TLinkMemo::For(const TPageContext& ctx) {
  thread_local TLinkMemo memo;
  if (memo.empty_ || !memo.KeptFor(ctx)) memo.Reset(ctx);
  if (memo.outcomes_->Size() > outcomeShare.load(std::memory_order_relaxed)) memo.Empty();
  return memo;
}

TLinkMemo::TFolder TLinkMemo::Folder(const std::string& pageFolder) {
  const auto space = static_cast<std::uint32_t>(2 * folders_.size() + 1);
  return TFolder(*this, folders_.try_emplace(pageFolder, space).first->second);
}

bool TLinkMemo::KeptFor(const TPageContext& ctx) const {
  const TContext& c = context_;
  return c.OnStartSource == ctx.OnStartSource && c.FromSearchEngines == ctx.FromSearchEngines &&
         c.FromURLFile == ctx.FromURLFile && c.ForceDomainCheck == ctx.ForceDomainCheck &&
         c.ImageExtensions == ctx.ImageExtensions && c.Site == ctx.Site &&
         c.SearchEngineDomains == ctx.SearchEngineDomains && c.Settings == ctx.Settings;
}

void TLinkMemo::Reset(const TPageContext& ctx) {
  context_ = TContext{ctx.Settings,      ctx.Site,
                      ctx.OnStartSource, ctx.FromSearchEngines,
                      ctx.FromURLFile,   ctx.SearchEngineDomains,
                      std::string(ctx.ImageExtensions), ctx.ForceDomainCheck};
  empty_ = false;
  Empty();
}

// The outcomes given so far stay with the findings that refer to them, or go first, so that the
// new ones can take their room; the new ones get as much of it as those took.
void TLinkMemo::Empty() {
  const TOutcomes::TRoom room = outcomes_->Room();
  outcomes_.reset();
  outcomes_ = std::make_shared<TOutcomes>();
  outcomes_->Reserve(room);
  folders_.clear();
}

}  // namespace quarvel::analysis
