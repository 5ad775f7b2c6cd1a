#include "gui/stop_session_view.h"

#include "gui/dialog_size.h"
#include "ui_stop_session_view.h"

namespace quarvel::gui {

StopSessionView::StopSessionView(ui::Form& form) : ui_(std::make_unique<Ui::StopSessionView>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  binder_ = std::make_unique<Binder>(form, *this);
  FitFixedSize(*this, form);
}

// The binder goes first, while every widget it follows still exists.
StopSessionView::~StopSessionView() { binder_.reset(); }

}  // namespace quarvel::gui
