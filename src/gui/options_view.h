#pragma once
// The filter options dialog's view: a fixed dialog of two columns of rules, bound to the pure
// TFrmOptions. It opens from the tool window, which stays on top, so it stays on top as well.

#include <QDialog>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class OptionsView;
}

namespace quarvel::gui {

class OptionsView : public QDialog {
 public:
  explicit OptionsView(ui::Form& form);
  ~OptionsView() override;

 private:
  std::unique_ptr<Ui::OptionsView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
