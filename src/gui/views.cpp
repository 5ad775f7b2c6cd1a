#include "gui/views.h"

#include "gui/main_window_view.h"
#include "gui/new_session_view.h"
#include "platform/qt_services.h"
#include "settings/new_session_form.h"

namespace quarvel::gui {

void RegisterViews(platform::QtServices& services) {
  services.RegisterView("MainForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<MainWindowView>(form);
  });
  services.RegisterView("NewSessionForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<NewSessionView>(static_cast<settings::TNewSessionForm&>(form));
  });
}

}  // namespace quarvel::gui
