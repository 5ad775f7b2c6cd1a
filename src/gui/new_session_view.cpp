#include "gui/new_session_view.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "gui/dialog_size.h"
#include "platform/handler_guard.h"
#include "settings/new_session_form.h"
#include "ui_new_session_view.h"

namespace quarvel::gui {

NewSessionView::NewSessionView(settings::TNewSessionForm& form)
    : form_(form), ui_(std::make_unique<Ui::NewSessionView>()) {
  ui_->setupUi(this);
  ui_->memKeywords->installEventFilter(this);
  binder_ = std::make_unique<Binder>(form, *this);
  // The source inputs share one place, so switching the source never needs another size.
  FitFixedSize(*this, form_);
}

// The showing steps change captions (page markers, the stored texts): measure again.
void NewSessionView::showEvent(QShowEvent* event) {
  FitFixedSize(*this, form_);
  QDialog::showEvent(event);
}

// The binder goes first, while every widget it follows still exists.
NewSessionView::~NewSessionView() { binder_.reset(); }

bool NewSessionView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->memKeywords && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1) {
      bool accepted = true;
      platform::RunGuarded(
          [&] { accepted = form_.memKeywordsKeyDown(text.front().unicode()); });
      if (!accepted) return true;  // the key is kept out of the memo
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quarvel::gui
