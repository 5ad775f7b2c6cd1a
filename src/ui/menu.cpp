/*
 * Builds the menu tree by having each item add itself to its parent, and turns clicks into
 * OnClick.
 */
#include "ui/menu.h"

namespace quarvel::ui {

MenuItem::MenuItem(Form* owner, std::string name, MenuItem* parent)
    : Component(owner, std::move(name)), parent_(parent) {
  if (parent_) parent_->items_.push_back(this);
}

void MenuItem::SetShortCut(const std::string& shortCut) { Assign(shortCut_, shortCut); }
void MenuItem::SetChecked(bool checked) { Assign(checked_, checked); }

void MenuItem::Click() {
  if (!Enabled()) return;
  // Toggled first, so the handler sees the new mark.
  if (autoCheck_) SetChecked(!checked_);
  Fire(OnClick);
}

}  // namespace quarvel::ui
