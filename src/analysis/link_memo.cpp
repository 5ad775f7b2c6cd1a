#include "analysis/link_memo.h"

#include <algorithm>

namespace quarvel::analysis {

void TLinkMemo::ShareBudgetAmong(unsigned workers) {
  share_ = OutcomeBudget / std::max(workers, 1u);
}

void TLinkMemo::KeepFor(const TSiteContext& ctx) {
  if (!context_ || !(*context_ == ctx)) {
    context_ = ctx;
    Empty();
  }
  if (outcomes_.Size() > share_) Empty();
}

TLinkMemo::TFolder TLinkMemo::Folder(const std::string& pageFolder) {
  const auto space = static_cast<std::uint32_t>(2 * folders_.size() + 1);
  return TFolder(*this, folders_.try_emplace(pageFolder, space).first->second);
}

// The outcomes given so far go first (the findings that give them keep what they hold), so that
// the new ones can take their room; the new ones get as much of it as those took.
void TLinkMemo::Empty() {
  const TOutcomes::TRoom room = outcomes_.Room();
  outcomes_ = TOutcomes();
  outcomes_.Reserve(room);
  folders_.clear();
}

}  // namespace quarvel::analysis
