/*
 * Ties form names to factories for the matching Qt views and hands them to QtServices. No view is
 * built during registration: one comes into being when its factory is called with a form, and the
 * caller then owns the widget.
 */
#include "gui/views.h"

#include "gui/email_filter_view.h"
#include "gui/main_window_view.h"
#include "gui/new_session_view.h"
#include "gui/options_view.h"
#include "gui/save_results_view.h"
#include "gui/search_engines_view.h"
#include "gui/stop_session_view.h"
#include "gui/url_generator_view.h"
#include "output/save_results_form.h"
#include "platform/qt_services.h"
#include "settings/new_session_form.h"
#include "settings/search_engines_form.h"

namespace quarvel::gui {

// The factories capture nothing, so they may be kept after this call returns.
void RegisterViews(platform::QtServices& services) {
  services.RegisterView("MainForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<MainWindowView>(form);
  });
  services.RegisterView("NewSessionForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    // The cast is unchecked: the form passed under this name must really be a TNewSessionForm. The
    // same holds for the search engine and save dialogs below, whose views also need their form's
    // own type.
    return std::make_unique<NewSessionView>(static_cast<settings::TNewSessionForm&>(form));
  });
  services.RegisterView("SearchEnginesForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<SearchEnginesView>(static_cast<settings::TSearchEnginesForm&>(form));
  });
  services.RegisterView("SaveResultsForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<SaveResultsView>(static_cast<output::TSaveResultsForm&>(form));
  });
  services.RegisterView("StopSessionForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<StopSessionView>(form);
  });
  services.RegisterView("FrmEmailFilterMain", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<EmailFilterView>(form);
  });
  services.RegisterView("FrmOptions", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<OptionsView>(form);
  });
  services.RegisterView("URLGeneratorForm", [](ui::Form& form) -> std::unique_ptr<QWidget> {
    return std::make_unique<URLGeneratorView>(form);
  });
}

}  // namespace quarvel::gui
