#pragma once
// The stop question's view: a small fixed dialog that stays on top, bound to the pure
// TStopSessionForm.

#include <QDialog>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class StopSessionView;
}

namespace quarvel::gui {

class StopSessionView : public QDialog {
 public:
  explicit StopSessionView(ui::Form& form);
  ~StopSessionView() override;

 private:
  std::unique_ptr<Ui::StopSessionView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
