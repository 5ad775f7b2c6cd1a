// quarvel: the windowed program.
#include <QApplication>
#include <memory>

#include "app/main_form.h"
#include "app/run_commands.h"
#include "gui/views.h"
#include "platform/curl_http_client.h"
#include "platform/qsettings_store.h"
#include "platform/qt_services.h"
#include "settings/new_session_form.h"

using namespace quarvel;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName("Morvane Software");
  QApplication::setApplicationName("Quarvel");
  QApplication::setApplicationDisplayName("Quarvel");
  QApplication::setApplicationVersion(QUARVEL_VERSION);
  // The main form decides when the program ends (its closing question may keep it open).
  QApplication::setQuitOnLastWindowClosed(false);

  platform::QSettingsStore store;
  platform::QtServices services(store);
  gui::RegisterViews(services);

  int status = 0;
  {
    app::TMainForm main(services);
    platform::CurlHttpClientFactory factory;
    main.Closed.Connect([] { QCoreApplication::quit(); });
    main.FormCreate();
    std::unique_ptr<app::TRunCommands> commands;
    if (main.NewSessionForm) {
      commands = std::make_unique<app::TRunCommands>(main, *main.NewSessionForm, factory);
    }
    status = QApplication::exec();
    commands.reset();
    // Views follow their forms: they go first.
    services.ReleaseViews();
  }
  store.Sync();
  return status;
}
