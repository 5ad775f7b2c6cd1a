// quarvel: the windowed program.
#include <QApplication>
#include <QIcon>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/main_form.h"
#include "app/run_commands.h"
#include "gui/views.h"
#include "platform/curl_http_client.h"
#include "platform/qsettings_store.h"
#include "platform/qt_services.h"
#include "platform/qt_translations.h"
#include "settings/new_session_form.h"

using namespace quarvel;

int main(int argc, char** argv) {
  // Answered before Qt looks for a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "quarvel " << QUARVEL_VERSION << "\n";
    return 0;
  }
  QApplication application(argc, argv);
  QApplication::setOrganizationName("Morvane Software");
  QApplication::setApplicationName("Quarvel");
  QApplication::setApplicationDisplayName("Quarvel");
  QApplication::setApplicationVersion(QUARVEL_VERSION);
  // The window belongs to the menu entry quarvel.desktop and shows its icon.
  QApplication::setDesktopFileName("quarvel");
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    icon.addFile(QString(":/icons/%1x%1/quarvel.png").arg(size));
  }
  QApplication::setWindowIcon(icon);
  // The main form decides when the program ends (its closing question may keep it open).
  QApplication::setQuitOnLastWindowClosed(false);
  platform::LoadQtTranslations(application);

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
      commands->OfferUnfinishedRun();
    }
    status = QApplication::exec();
    commands.reset();
    // Views follow their forms: they go first.
    services.ReleaseViews();
  }
  store.Sync();
  return status;
}
