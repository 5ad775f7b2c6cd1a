#include "gui/options_view.h"

#include "ui_options_view.h"

namespace quarvel::gui {

OptionsView::OptionsView(ui::Form& form) : ui_(std::make_unique<Ui::OptionsView>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  binder_ = std::make_unique<Binder>(form, *this);
  // A fixed size, measured with the captions in, that the form centres on showing.
  const QSize size = sizeHint().expandedTo(minimumSizeHint());
  setFixedSize(size);
  form.SetMinSize(size.width(), size.height());
  form.SetBounds(form.Left(), form.Top(), size.width(), size.height());
}

// The binder goes first, while every widget it follows still exists.
OptionsView::~OptionsView() { binder_.reset(); }

}  // namespace quarvel::gui
