#include "gui/views.h"

#include "gui/main_window_view.h"
#include "platform/qt_services.h"

namespace quarvel::gui {

void RegisterViews(platform::QtServices& services) {
  services.RegisterView("MainForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<MainWindowView>(form);
  });
}

}  // namespace quarvel::gui
