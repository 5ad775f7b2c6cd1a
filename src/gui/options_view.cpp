#include "gui/options_view.h"

#include "gui/dialog_size.h"
#include "ui_options_view.h"

namespace quarvel::gui {

OptionsView::OptionsView(ui::Form& form) : ui_(std::make_unique<Ui::OptionsView>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  binder_ = std::make_unique<Binder>(form, *this);
  FitFixedSize(*this, form);
}

// The binder goes first, while every widget it follows still exists.
OptionsView::~OptionsView() { binder_.reset(); }

}  // namespace quarvel::gui
