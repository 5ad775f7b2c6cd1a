// The e-mail filter tool on real widgets under the offscreen platform: opened from the main
// window's "过滤", its timer importing the list, the options dialog answered by clicks, and the
// views of freed forms going with them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/main_form.h"
#include "base/memory_settings_store.h"
#include "filter/email_filter_main.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "platform/qt_services.h"

namespace quarvel::gui::testing {
namespace {

class EmailFilterViewTest : public MainWindowFixture {
 protected:
  // The program folder, where the tool keeps EmailFilter.txt.
  EmailFilterViewTest() { OwnProgramFolder = true; }

  // Opens the tool as the user does, and waits for its half-second import.
  QWidget* OpenTool(std::size_t rows) {
    services_.ViewOf(*main_)->findChild<QAction*>("btnFilterList")->trigger();
    QWidget* view = services_.ViewOf(*main_->FrmEmailFilterMain);
    if (!view) return nullptr;
    auto* input = view->findChild<QAbstractItemView*>("LvwInput");
    EXPECT_TRUE(ProcessUntil([&] { return input->model()->rowCount() == static_cast<int>(rows); }));
    return view;
  }
  static bool HasOptionsDialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "OptionsView") return true;
    }
    return false;
  }

};

TEST_F(EmailFilterViewTest, FiltersTheImportedListThroughTheOptionsDialog) {
  for (const char* address : {"a@a.com", "A@a.com", "b@b.com"}) {
    main_->ListView_Email.Add(address, {"http://a.com/", "Title"});
  }
  QWidget* view = OpenTool(3);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(view->windowTitle(), "Email 过滤");
  auto* tabs = view->findChild<QTabWidget*>("PgcList");
  EXPECT_EQ(tabs->tabText(0), "输入 (3)");
  EXPECT_FALSE(view->findChild<QWidget*>("PnlProgress")->isVisible());
  EXPECT_FALSE(view->findChild<QPushButton*>("BitBtnCancel")->isEnabled());

  // The dialog opens modally: answer it as a user would, then the run goes on.
  bool sawDefaults = false;
  auto* poll = new QTimer(view);
  QObject::connect(poll, &QTimer::timeout, view, [&sawDefaults, poll] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != "OptionsView") return;
    sawDefaults = dialog->windowTitle() == "Email 过滤选项" &&
                  dialog->findChild<QCheckBox*>("CbxRemoveDuplicates")->isChecked() &&
                  !dialog->findChild<QCheckBox*>("CbxPreferences")->isEnabled() &&
                  !dialog->findChild<QPlainTextEdit*>("EdtMailServices")->isEnabled() &&
                  (dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    dialog->findChild<QPushButton*>("BitBtn1")->click();
    poll->stop();
  });
  poll->start(10);
  view->findChild<QPushButton*>("BitBtnFilter")->click();
  EXPECT_TRUE(sawDefaults);
  EXPECT_EQ(tabs->currentWidget()->objectName(), "TbsFiltered");
  EXPECT_EQ(tabs->tabText(1), "已过滤 (2)");
  EXPECT_EQ(tabs->tabText(2), "已跳过 (1)");
  auto* skipped = view->findChild<QAbstractItemView*>("LvwSkipped");
  ASSERT_TRUE(ProcessUntil([&] { return skipped->model()->rowCount() == 1; }));
  EXPECT_EQ(skipped->model()->index(0, 3).data().toString(), "重复的 E-mail");
  EXPECT_TRUE(view->findChild<QPushButton*>("BitBtnCopy")->isEnabled());
  // The dialog was made for one showing, and its view went with it.
  EXPECT_FALSE(HasOptionsDialog());
}

TEST_F(EmailFilterViewTest, AClosedToolGivesWayToANewOne) {
  main_->ListView_Email.Add("a@a.com", {"", ""});
  QWidget* first = OpenTool(1);
  ASSERT_NE(first, nullptr);
  first->close();
  EXPECT_FALSE(first->isVisible());
  EXPECT_FALSE(main_->FilterWindowOpen);
  EXPECT_TRUE(std::filesystem::exists(root_ / "EmailFilter.txt"));

  main_->ListView_Email.Add("b@b.com", {"", ""});
  QWidget* second = OpenTool(2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(main_->FilterWindowOpen);
}

}  // namespace
}  // namespace quarvel::gui::testing
