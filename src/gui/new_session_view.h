#pragma once
// The new-extraction dialog's view: the Designer layout of its pages, bound to the pure
// TNewSessionForm. Besides the binder it passes the keyword memo's keys to the form (which may
// refuse ";" and ",").

#include <QDialog>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class NewSessionView;
}

namespace quarvel::settings {
class TNewSessionForm;
}

namespace quarvel::gui {

class NewSessionView : public QDialog {
 public:
  explicit NewSessionView(settings::TNewSessionForm& form);
  ~NewSessionView() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:

  settings::TNewSessionForm& form_;
  std::unique_ptr<Ui::NewSessionView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
