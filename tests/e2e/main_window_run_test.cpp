// A run started from the main window under the offscreen platform: "新建", the dialog, "确定",
// and the window shows the addresses and the end of the run.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include "gui/gui_fixture.h"
#include "gui/views.h"
#include "platform/qsettings_store.h"
#include "platform/qt_services.h"
#include "run_fixture.h"
#include "ui/component_value.h"

namespace quarvel::e2e {
namespace {

using gui::testing::RecordingQtServices;

// Drives a whole run through the real window: a timer fills in and confirms the dialog, the event
// loop is pumped until the engine stops, and then the form's fields are compared with the Qt
// widgets that show them. The services outlive the form, and the views are released before it is
// destroyed.
TEST(MainWindowRunTest, RunStartedFromTheWindowFillsTheEmailListAndEnds) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path temp = fs::temp_directory_path() / ("quarvel_e2e_window_" + std::to_string(::getpid()));
  fs::remove_all(temp);
  ::setenv("QUARVEL_DATA_ROOT", (temp / "data").c_str(), 1);
  TSite site(temp / "site");
  site.Page("index.html", "<a href=\"next.html\">next</a> first@window.com");
  site.Page("next.html", "second@window.com");

  platform::QSettingsStore store(QString::fromStdString((temp / "settings.conf").string()));
  RecordingQtServices services(store);
  gui::RegisterViews(services);
  {
    app::TMainForm main(services);
    main.FormCreate();
    // Declared before the commands that use it, so it is destroyed after them.
    auto factory = std::make_unique<platform::CurlHttpClientFactory>();
    app::TRunCommands commands(main, *main.NewSessionForm, *factory);

    // Plays the user of the dialog once it is on screen.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!QApplication::activeModalWidget()) return;
      // Stopped before the button is clicked, so that a later tick cannot fill in the dialog a
      // second time.
      user.stop();
      settings::TNewSessionForm& dialog = *main.NewSessionForm;
      for (const auto& [name, value] : TValues{{"optWebSiteOrDirs", "1"},
                                               {"cboMainUrl", site.Root()},
                                               {"cboSaveFolder", (temp / "data" / "run").string()},
                                               {"chkDomainCheck", "0"},
                                               {"txtMaximumThreads", "2"}}) {
        EXPECT_EQ(ui::SetComponentValue(dialog, name, value), "") << name;
      }
      dialog.btnOK.Click();
    });
    // The timer must be running before the click, because a modal dialog can hold that call until
    // someone closes it.
    user.start(20);
    main.btnNew.Click();

    QElapsedTimer clock;
    clock.start();
    // The limit of 60 seconds turns a run that never ends into a failed assertion instead of a
    // hanging test.
    while (commands.Engine().RunInProgress() && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    ASSERT_FALSE(commands.Engine().RunInProgress());

    EXPECT_EQ(main.ListView_Email.Count(), 2u);
    EXPECT_EQ(main.Memo1.Lines().back(), "提取已完成!");
    QWidget* window = services.ViewOf(main);
    ASSERT_NE(window, nullptr);
    auto* emailView = window->findChild<QAbstractItemView*>("ListView_Email");
    ASSERT_NE(emailView, nullptr);
    // Delivers events still pending, so the widgets have caught up with the form before they are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(emailView->model()->rowCount(), 2);
    auto* log = window->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains(QString::fromUtf8("提取已完成!")));
    EXPECT_EQ(services.Opened, std::vector<std::string>{(temp / "data" / "run").string() + "/"});
    EXPECT_TRUE(main.btnNew.Enabled());

    // Views follow their forms: they go first.
    services.ReleaseViews();
  }
  std::error_code ec;
  // With the error code a failed clean-up does not throw and cannot fail the test.
  fs::remove_all(temp, ec);
}

}  // namespace
}  // namespace quarvel::e2e
