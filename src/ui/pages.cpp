/*
 * Tracks the pages of a page control and which one is active. Sheets append themselves on
 * construction, so creation order is tab order, and the active page is held as an index into that
 * list.
 */
#include "ui/pages.h"

#include <algorithm>

namespace quarvel::ui {

TabSheet* PageControl::ActivePage() const {
  return activeIndex_ >= 0 && activeIndex_ < static_cast<int>(pages_.size()) ? pages_[activeIndex_]
                                                                              : nullptr;
}

void PageControl::SetActivePage(TabSheet* page) {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  // A null page or one of another control is not found and gives -1, no active page.
  SetActivePageIndex(it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin()));
}

void PageControl::SetActivePageIndex(int index) {
  if (index < -1 || index >= static_cast<int>(pages_.size())) index = -1;
  Assign(activeIndex_, index);
}

void PageControl::UserSelect(int index) {
  if (index == activeIndex_) return;
  SetActivePageIndex(index);
  Fire(OnChange);
}

TabSheet::TabSheet(Form* owner, std::string name, PageControl& pageControl)
    : Component(owner, std::move(name)), pageControl_(pageControl) {
  pageControl_.pages_.push_back(this);
  // The first sheet becomes active, written directly without a Changed signal.
  if (pageControl_.activeIndex_ < 0) pageControl_.activeIndex_ = 0;
}

int TabSheet::PageIndex() const {
  const auto& pages = pageControl_.pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TabSheet::SetTabVisible(bool visible) {
  Assign(tabVisible_, visible);
  pageControl_.Changed.Emit();
}

}  // namespace quarvel::ui
