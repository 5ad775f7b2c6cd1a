#pragma once
// Menu items with short-cut keys and check marks. A top-level item fires OnClick when its menu
// opens, so that the program can set its items' states first.

#include <string>
#include <vector>

#include "ui/component.h"

namespace quarvel::ui {

class MenuItem : public Component {
 public:
  MenuItem(Form* owner, std::string name, MenuItem* parent = nullptr);
  MenuItem* Parent() const { return parent_; }
  const std::vector<MenuItem*>& Items() const { return items_; }

  // Short cut in portable text form: "Ctrl+N", "Alt+X", "Del", "F1"; empty for none.
  const std::string& ShortCut() const { return shortCut_; }
  void SetShortCut(const std::string& shortCut);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // An auto-check item toggles its check mark before OnClick.
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool autoCheck) { autoCheck_ = autoCheck; }

  // A user's choice of the item (or the opening of a top-level menu): fires OnClick when enabled.
  void Click();
  Event OnClick;

 private:
  MenuItem* parent_;
  std::vector<MenuItem*> items_;
  std::string shortCut_;
  bool checked_ = false;
  bool autoCheck_ = false;
};

}  // namespace quarvel::ui
