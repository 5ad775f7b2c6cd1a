#pragma once
// The e-mail filter tool window's view: the Designer layout of its three lists, progress panel
// and buttons, bound to the pure TFrmEmailFilterMain. It stays on top of the other windows.

#include <QWidget>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class EmailFilterView;
}

namespace quarvel::gui {

class EmailFilterView : public QWidget {
 public:
  explicit EmailFilterView(ui::Form& form);
  ~EmailFilterView() override;

 private:
  std::unique_ptr<Ui::EmailFilterView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
