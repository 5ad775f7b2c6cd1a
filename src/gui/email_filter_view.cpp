/*
 * Builds the window from its Designer layout, gives the rows of its three lists a height that
 * follows the font, then binds it to the form. The layout must come first, because the binder
 * finds widgets by name.
 */
#include "gui/email_filter_view.h"

#include <QHeaderView>
#include <QTableView>

#include "ui_email_filter_view.h"

namespace quarvel::gui {

EmailFilterView::EmailFilterView(ui::Form& form) : ui_(std::make_unique<Ui::EmailFilterView>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  const int rowHeight = fontMetrics().height() + 6;
  for (QTableView* list : {ui_->LvwInput, ui_->LvwFiltered, ui_->LvwSkipped}) {
    list->verticalHeader()->setMinimumSectionSize(rowHeight);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
  }
  binder_ = std::make_unique<Binder>(form, *this);
}

// The binder goes first, while every widget it follows still exists.
EmailFilterView::~EmailFilterView() { binder_.reset(); }

}  // namespace quarvel::gui
