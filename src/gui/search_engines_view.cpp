#include "gui/search_engines_view.h"

#include <QShowEvent>

#include "gui/dialog_size.h"
#include "settings/search_engines_form.h"
#include "ui_search_engines_view.h"

namespace quarvel::gui {

SearchEnginesView::SearchEnginesView(settings::TSearchEnginesForm& form)
    : form_(form), ui_(std::make_unique<Ui::SearchEnginesView>()) {
  ui_->setupUi(this);
  binder_ = std::make_unique<Binder>(form, *this);
  FitFixedSize(*this, form_);
}

// The binder goes first, while every widget it follows still exists.
SearchEnginesView::~SearchEnginesView() { binder_.reset(); }

// The caption names the country and its counts, which change with every opening.
void SearchEnginesView::showEvent(QShowEvent* event) {
  FitFixedSize(*this, form_);
  QDialog::showEvent(event);
}

}  // namespace quarvel::gui
