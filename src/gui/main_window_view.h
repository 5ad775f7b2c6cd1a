#pragma once
// The main window's view: the Designer layout, the status strip in the status bar and the
// lists' pop-up menus. Everything it shows and does comes from the bound main form.

#include <QMainWindow>
#include <memory>

#include "gui/binder.h"

namespace Ui {
class MainWindowView;
}

namespace quarvel::gui {

class MainWindowView : public QMainWindow {
 public:
  explicit MainWindowView(ui::Form& form);
  ~MainWindowView() override;

 private:
  std::unique_ptr<Ui::MainWindowView> ui_;
  std::unique_ptr<Binder> binder_;
};

}  // namespace quarvel::gui
