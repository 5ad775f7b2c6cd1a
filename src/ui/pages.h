#pragma once
// Page controls and their tab sheets.

#include <vector>

#include "ui/component.h"

namespace quarvel::ui {

class TabSheet;

class PageControl : public Component {
 public:
  using Component::Component;
  const std::vector<TabSheet*>& Pages() const { return pages_; }
  TabSheet* ActivePage() const;
  int ActivePageIndex() const { return activeIndex_; }
  // Shows a page; fires nothing (only a user's tab change fires OnChange).
  void SetActivePage(TabSheet* page);
  void SetActivePageIndex(int index);
  // A user's click on a tab.
  void UserSelect(int index);
  Event OnChange;

 private:
  friend class TabSheet;
  std::vector<TabSheet*> pages_;
  int activeIndex_ = -1;
};

class TabSheet : public Component {
 public:
  TabSheet(Form* owner, std::string name, PageControl& pageControl);
  PageControl& Parent() const { return pageControl_; }
  int PageIndex() const;
  // A tab that is not tab-visible has no tab and cannot be the active page.
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool visible);

 private:
  PageControl& pageControl_;
  bool tabVisible_ = true;
};

}  // namespace quarvel::ui
