// The main window's commands as a user meets them: the short cut of "新建搜集" after a run was
// stopped from the File menu, and Qt's own dialogs in the program's language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "app/main_form.h"
#include "app/run_commands.h"
#include "app/stop_session_form.h"
#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "platform/curl_http_client.h"
#include "platform/qt_translations.h"
#include "settings/new_session_form.h"
#include "support/test_server.h"
#include "ui/component_value.h"

namespace quarvel::gui::testing {
namespace {

namespace fs = std::filesystem;

TEST(MainWindowShortcutTest, CtrlNWorksAfterARunWasStoppedFromTheFileMenu) {
  Application();
  // The process id keeps test programs running side by side out of each other's folder.
  const fs::path temp = fs::temp_directory_path() / ("quarvel-gui-shortcut-" + std::to_string(getpid()));
  fs::remove_all(temp);
  // Set before the main form exists, so that the form finds this data root from the start.
  setenv("QUARVEL_DATA_ROOT", (temp / "data").c_str(), 1);
  // Declared outside the inner block: the server outlives the form and the engine, which hold an
  // open request to it during the run.
  quarvel::testing::TestServer server;
  base::MemorySettingsStore store;
  RecordingQtServices services(store);
  RegisterViews(services);
  {
    // The block ends before the folder is removed, so the form, the commands and the engine are
    // gone by then.
    app::TMainForm main(services);
    main.FormCreate();
    // The commands are built on the factory, so it is declared first and destroyed after them.
    platform::CurlHttpClientFactory factory;
    app::TRunCommands commands(main, *main.NewSessionForm, factory);
    QWidget* window = services.ViewOf(main);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Counts showings of the new-session dialog only; the message box and stop question branches
    // return before the increment.
    int dialogsShown = 0;
    // Tells the handler what to do with that dialog: fill it in and start a run the first time,
    // cancel it the second.
    bool startRun = true;
    ModalUser user([&](QWidget& modal) {
      // No message box is expected. One that appears fails the test with its text and is accepted,
      // so that the test does not hang in it.
      if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        ADD_FAILURE() << box->text().toStdString();
        box->accept();
        return;
      }
      if (modal.objectName() == "StopSessionView") {
        // The stop question: stop, without keeping the extraction log.
        main.StopSessionForm->optStopSession.SetChecked(true);
        main.StopSessionForm->btnOK.Click();
        return;
      }
      ++dialogsShown;
      settings::TNewSessionForm& dialog = *main.NewSessionForm;
      if (!startRun) {
        dialog.btnCancel.Click();
        return;
      }
      // A run whose only page never answers, so that it runs until it is stopped.
      for (const auto& [name, value] :
           std::vector<std::pair<std::string, std::string>>{
               {"optWebSiteOrDirs", "1"},
               {"cboMainUrl", server.Url("/hang")},
               {"cboSaveFolder", (temp / "data" / "run").string()},
               {"chkDomainCheck", "0"},
               {"txtMaximumThreads", "1"}}) {
        EXPECT_EQ(ui::SetComponentValue(dialog, name, value), "") << name;
      }
      dialog.btnOK.Click();
    });

    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    // With one thread allowed and a page that never answers, the count reaches 1 and stays there
    // until the run is stopped.
    ASSERT_TRUE(ProcessUntil([&] { return main.txtThreadRunning.Text() == "1"; }));
    ASSERT_EQ(dialogsShown, 1);

    // The user opens the File menu during the run and stops the run from it.
    auto* fileMenu = window->findChild<QMenu*>("File1");
    auto* stopAll = window->findChild<QAction*>("StopEntireExtraction1");
    auto* newSession = window->findChild<QAction*>("NewSession1");
    ASSERT_TRUE(fileMenu && stopAll && newSession);
    fileMenu->popup(window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(ProcessUntil([&] { return fileMenu->isVisible(); }));
    // Opening the menu during the run leaves this action disabled, the state that must not survive
    // the stop.
    EXPECT_FALSE(newSession->isEnabled());
    // A real click on the entry, rather than trigger(), also closes the menu, as it does for a
    // user. The stop question it raises is answered by the ModalUser above.
    QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(stopAll).center());
    ASSERT_TRUE(ProcessUntil([&] { return !fileMenu->isVisible(); }));
    // The engine winds down while the event loop runs, so the end of the run has to be waited for.
    ASSERT_TRUE(ProcessUntil([&] { return !commands.Engine().RunInProgress(); }));
    ASSERT_TRUE(main.btnNew.Enabled());

    // Without opening the menu again, the short cut starts the next run's dialog.
    EXPECT_TRUE(newSession->isEnabled());
    startRun = false;
    // The offscreen platform leaves the closed menu the active window, where a window manager
    // gives the activation back to the main window.
    window->activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    // Both conditions count: the dialog came up a second time, and the Cancel click has closed it.
    EXPECT_TRUE(ProcessUntil([&] { return dialogsShown == 2 && !main.NewSessionForm->Visible(); }));
    // The views go while the form they show still exists; the form is destroyed at the end of this
    // block.
    services.ReleaseViews();
  }
  // With an error code remove_all does not throw, so a folder that cannot be removed does not fail
  // the test.
  std::error_code ignored;
  fs::remove_all(temp, ignored);
}

// The texts Qt shows itself, read from the widgets on screen.
class QtTranslationsTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no dialog is opened when the translations did
  // not load.
  void SetUp() override {
    Application();
    ASSERT_TRUE(platform::LoadQtTranslations(*QCoreApplication::instance()));
  }
  static QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    // The order of the buttons depends on the platform's style; sorting gives one order to compare
    // with.
    texts.sort();
    return texts;
  }

  base::MemorySettingsStore store;
  platform::QtServices services{store};
};

TEST_F(QtTranslationsTest, MessageBoxesHaveChineseStandardButtons) {
  QStringList yesNo, ok;
  ModalUser user([&](QWidget& modal) {
    // A cast to a reference throws for any other kind of window, where a pointer would be null.
    auto& box = dynamic_cast<QMessageBox&>(modal);
    (box.buttons().size() == 2 ? yesNo : ok) = ButtonTexts(box);
    // The number of buttons tells the two boxes apart: two is the question, answered with No, and
    // one is the notice, which is accepted.
    box.buttons().size() == 2 ? box.button(QMessageBox::No)->click() : box.accept();
  });
  EXPECT_EQ(services.MessageBox("你确定你想要删除所有行吗?", ui::MsgKind::Confirmation,
                                ui::MsgButtons::YesNo),
            ui::MsgAnswer::No);
  EXPECT_EQ(services.MessageBox("未选定记录!", ui::MsgKind::Information, ui::MsgButtons::OK),
            ui::MsgAnswer::OK);
  EXPECT_EQ(yesNo, (QStringList{"否(&N)", "是(&Y)"}));
  EXPECT_EQ(ok, QStringList{"确定"});
}

TEST_F(QtTranslationsTest, TheFolderChooserSpeaksChineseAndShowsWholeDates) {
  const fs::path start = fs::temp_directory_path() / ("quarvel-gui-folder-" + std::to_string(getpid()));
  // Gives the chooser one entry, so there is a row whose date can be measured.
  fs::create_directories(start / "2026 年的数据");
  QString title, lookIn, accept;
  int dateWidth = 0, dateTextWidth = 0;
  ModalUser user([&](QWidget& modal) {
    auto& dialog = dynamic_cast<QFileDialog&>(modal);
    title = dialog.windowTitle();
    // This label exists only in the dialog Qt draws itself; a native folder chooser would have no
    // such child.
    lookIn = dialog.findChild<QLabel*>("lookInLabel")->text();
    accept = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
    auto* view = dialog.findChild<QTreeView*>();
    // The file system model reads folders in the background, so the first row may come after the
    // dialog is shown. This wait runs inside the dialog's own event loop.
    ProcessUntil([view] { return view->model()->rowCount(view->rootIndex()) > 0; });
    // Column 3 of Qt's file system model is the modification date, after name, size and type.
    const QModelIndex date = view->model()->index(0, 3, view->rootIndex());
    dateWidth = view->header()->sectionSize(3);
    dateTextWidth = view->fontMetrics().horizontalAdvance(date.data().toString());
    dialog.reject();
  });
  // The handler rejects the dialog, so no folder comes back.
  EXPECT_FALSE(services.BrowseForFolder("选择用于保存数据的文件夹:", start.string()));
  // The prompt was passed with a colon at its end; the window title must come without it.
  EXPECT_EQ(title, "选择用于保存数据的文件夹");
  EXPECT_EQ(lookIn, "查找范围：");
  EXPECT_EQ(accept, "选择(&C)");
  // An empty date would have width 0 and let the comparison below pass with nothing shown.
  EXPECT_GT(dateTextWidth, 0);
  EXPECT_GT(dateWidth, dateTextWidth);
  fs::remove_all(start);
}

}  // namespace
}  // namespace quarvel::gui::testing
