#include "gui/new_session_view.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLineEdit>

#include "platform/handler_guard.h"
#include "settings/new_session_form.h"
#include "ui_new_session_view.h"

namespace quarvel::gui {

NewSessionView::NewSessionView(settings::TNewSessionForm& form)
    : form_(form), ui_(std::make_unique<Ui::NewSessionView>()) {
  ui_->setupUi(this);
  ui_->memKeywords->installEventFilter(this);
  focusConnection_ =
      form_.FocusRequested.Connect([this](ui::Component* control) { MoveFocus(control); });
  binder_ = std::make_unique<Binder>(form, *this);
  FitPages();
}

// A fixed border, measured with the captions in; the source inputs share one place, so
// switching the source never needs another size.
void NewSessionView::FitPages() {
  // Never smaller than before, so that the dialog does not shrink between showings.
  const QSize size = sizeHint()
                         .expandedTo(minimumSizeHint())
                         .expandedTo(QSize(form_.MinWidth(), form_.MinHeight()));
  setFixedSize(size);
  form_.SetMinSize(size.width(), size.height());
  form_.SetBounds(form_.Left(), form_.Top(), size.width(), size.height());
}

// The showing steps change captions (page markers, the stored texts): measure again.
void NewSessionView::showEvent(QShowEvent* event) {
  FitPages();
  QDialog::showEvent(event);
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
