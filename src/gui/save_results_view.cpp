#include "gui/save_results_view.h"

#include <QShowEvent>

#include "gui/dialog_size.h"
#include "output/save_results_form.h"
#include "ui_save_results_view.h"

namespace quarvel::gui {

SaveResultsView::SaveResultsView(output::TSaveResultsForm& form)
    : form_(form), ui_(std::make_unique<Ui::SaveResultsView>()) {
  ui_->setupUi(this);
  binder_ = std::make_unique<Binder>(form, *this);
  FitFixedSize(*this, form_);
}

// The binder goes first, while every widget it follows still exists.
SaveResultsView::~SaveResultsView() { binder_.reset(); }

// The source name and the column list change with every opening.
void SaveResultsView::showEvent(QShowEvent* event) {
  FitFixedSize(*this, form_);
  QDialog::showEvent(event);
}

}  // namespace quarvel::gui
