#include "gui/url_generator_view.h"

#include "gui/popup_menus.h"
#include "ui_url_generator_view.h"

namespace quarvel::gui {

URLGeneratorView::URLGeneratorView(ui::Form& form)
    : ui_(std::make_unique<Ui::URLGeneratorView>()) {
  ui_->setupUi(this);
  QMenu* menu = AddPopupMenu(*this, "PopupMenu1", {"Copy1", "SelectAll1", "Clear1"});
  PopUpOnRequest(*ui_->Memo1, *menu);
  binder_ = std::make_unique<Binder>(form, *this);
}

// The binder goes first, while every widget it follows still exists.
URLGeneratorView::~URLGeneratorView() { binder_.reset(); }

}  // namespace quarvel::gui
