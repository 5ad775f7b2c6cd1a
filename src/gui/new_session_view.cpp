#include "gui/new_session_view.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/handler_guard.h"
#include "settings/new_session_form.h"
#include "ui_new_session_view.h"

namespace quarvel::gui {

NewSessionView::NewSessionView(settings::TNewSessionForm& form)
    : form_(form), ui_(std::make_unique<Ui::NewSessionView>()) {
  ui_->setupUi(this);
  // A fixed border, sized while every source input is still shown, so that switching the
  // source never resizes the dialog.
  const QSize size = sizeHint().expandedTo(minimumSizeHint());
  setFixedSize(size);
  form_.SetMinSize(size.width(), size.height());
  ui_->memKeywords->installEventFilter(this);
  focusConnection_ =
      form_.FocusRequested.Connect([this](ui::Component* control) { MoveFocus(control); });
  binder_ = std::make_unique<Binder>(form, *this);
}

// The binder goes first, while every widget it follows still exists.
NewSessionView::~NewSessionView() {
  form_.FocusRequested.Disconnect(focusConnection_);
  binder_.reset();
}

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

void NewSessionView::MoveFocus(ui::Component* control) {
  auto* widget = findChild<QWidget*>(QString::fromStdString(control->Name()));
  if (!widget) return;
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
    combo->lineEdit()->end(false);
  }
}

}  // namespace quarvel::gui
