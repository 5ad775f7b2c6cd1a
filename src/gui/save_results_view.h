#pragma once
// The save dialog's view: the Designer layout bound to the pure TSaveResultsForm.

#include <QDialog>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class SaveResultsView;
}

namespace quarvel::output {
class TSaveResultsForm;
}

namespace quarvel::gui {

class SaveResultsView : public QDialog {
 public:
  explicit SaveResultsView(output::TSaveResultsForm& form);
  ~SaveResultsView() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  output::TSaveResultsForm& form_;
  std::unique_ptr<Ui::SaveResultsView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
