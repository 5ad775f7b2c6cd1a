#pragma once
// The URL generator's view: the Designer layout and the editor's pop-up menu, bound to the pure
// TURLGeneratorForm.

#include <QDialog>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class URLGeneratorView;
}

namespace quarvel::gui {

class URLGeneratorView : public QDialog {
 public:
  explicit URLGeneratorView(ui::Form& form);
  ~URLGeneratorView() override;

 private:
  std::unique_ptr<Ui::URLGeneratorView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
