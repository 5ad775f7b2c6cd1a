// The main window's view under the offscreen platform, bound to the real main form.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <filesystem>

#include "app/main_form.h"
#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "platform/qt_services.h"

namespace quarvel::gui::testing {
namespace {

// The window under test comes from services_, built for the real form, so each test can change one
// side and read the other: the form's fields or the Qt widgets.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    root_ = std::filesystem::temp_directory_path() / "quarvel-gui-main-window";
    std::filesystem::create_directories(root_);
    // The variable is in place before the form is constructed and FormCreate runs, so a data root
    // read from it there is the temporary folder.
    setenv("QUARVEL_DATA_ROOT", root_.c_str(), 1);
    RegisterViews(services_);
    form_ = std::make_unique<app::TMainForm>(services_);
    form_->FormCreate();
    window_ = services_.ViewOf(*form_);
  }
  void TearDown() override {
    // The views go first because the window is bound to form_, which must still exist while the
    // window is taken down.
    services_.ReleaseViews();
    form_.reset();
    std::filesystem::remove_all(root_);
  }
  template <typename T>
  T* Widget(const char* name) const {
    // findChild matches both type and object name and gives null when either differs, so a renamed
    // widget shows up here as a null pointer.
    return window_->findChild<T*>(name);
  }

  std::filesystem::path root_;
  base::MemorySettingsStore store_;
  // services_ is built from store_, so store_ has to stay declared above it; form_ in turn is made
  // from services_ and is reset in TearDown.
  platform::QtServices services_{store_};
  std::unique_ptr<app::TMainForm> form_;
  // Not owned here: ReleaseViews ends its life, and the pointer must not be used after that.
  QWidget* window_ = nullptr;
};

TEST_F(MainWindowTest, OpensWithTheTwoTabsAndShowsRowsOfThePureList) {
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->windowTitle(), "Quarvel");
  EXPECT_EQ(window_->minimumSize(), QSize(725, 625));

  auto* tabs = Widget<QTabWidget>("PageControl1");
  ASSERT_NE(tabs, nullptr);
  QStringList visible;
  // Hidden tabs still count in count(), so the captions are gathered from the visible ones alone.
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->isTabVisible(i)) visible << tabs->tabText(i);
  }
  EXPECT_EQ(visible, (QStringList{"Email", QString::fromUtf8("无效的网站")}));
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Email");

  auto* emails = Widget<QAbstractItemView>("ListView_Email");
  ASSERT_NE(emails, nullptr);
  form_->ListView_Email.Add("info@example.com", {"http://example.com/contact.htm", "Contact"});
  QAbstractItemModel* model = emails->model();
  // The new row reaches the model only as events are processed. The assertion stops the test
  // before it reads cells of a row that never came.
  ASSERT_TRUE(ProcessUntil([model] { return model->rowCount() == 1; }));
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "info@example.com");
  // The added address fills column 0 and the two further texts follow, so "Contact" stands in
  // column 2, under the header checked next.
  EXPECT_EQ(model->data(model->index(0, 2)).toString(), "Contact");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("标题"));
}

TEST_F(MainWindowTest, ToolBarMenusStatusStripAndLogFollowTheForm) {
  auto* toolBar = Widget<QToolBar>("ToolBar1");
  ASSERT_NE(toolBar, nullptr);
  QStringList captions;
  for (QAction* action : toolBar->actions()) {
    // Separators are actions of the tool bar too, but carry no caption to compare.
    if (!action->isSeparator()) captions << action->text();
  }
  EXPECT_EQ(captions, QString::fromUtf8("新建,打开,停止,暂停,保存,过滤,退出").split(','));
  EXPECT_EQ(Widget<QAction>("btnFilterList")->toolTip(), QString::fromUtf8("过滤 Email 列表"));
  EXPECT_FALSE(Widget<QAction>("btnStopEnitreExtraction")->isEnabled());

  EXPECT_EQ(Widget<QMenu>("File1")->title(), QString::fromUtf8("文件(&F)"));
  EXPECT_EQ(Widget<QAction>("OpenDataFolder1")->shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_EQ(Widget<QAction>("Delete1")->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(Widget<QAction>("Exit1")->shortcut(), QKeySequence("Alt+X"));
  // The item is hidden yet checked, so its state has to be kept apart from its visibility.
  EXPECT_FALSE(Widget<QAction>("AutoSaveData1")->isVisible());
  EXPECT_TRUE(Widget<QAction>("AutoSaveData1")->isChecked());

  auto* speed = Widget<QLineEdit>("txtTransferSpeed");
  EXPECT_EQ(speed->text(), "0.0 Kbps");
  // The cast relies on the main form's view being a QMainWindow; the ancestor test then proves the
  // field sits in the status strip.
  EXPECT_TRUE(static_cast<QMainWindow*>(window_)->statusBar()->isAncestorOf(speed));
  form_->txtUrlQueued.SetText("1,234");
  EXPECT_EQ(Widget<QLineEdit>("txtUrlQueued")->text(), "1,234");

  auto* log = Widget<QPlainTextEdit>("Memo1");
  EXPECT_TRUE(log->isReadOnly());
  form_->Memo1.Add("http://example.com/");
  EXPECT_EQ(log->toPlainText(), "http://example.com/");
  EXPECT_FALSE(Widget<QPlainTextEdit>("Memo2")->isVisible());
  EXPECT_FALSE(Widget<QLineEdit>("txtCurrentSite")->isVisible());
}

TEST_F(MainWindowTest, TheUsersTabChangeRunsTheCountDisplay) {
  form_->ListBox_InactiveSites.Add("http://down.example/");
  auto* tabs = Widget<QTabWidget>("PageControl1");
  // Changing the current page in code emits the same currentChanged signal as a click on the tab,
  // so the form hears of it.
  tabs->setCurrentWidget(Widget<QWidget>("TabSheet_InactiveSites"));
  EXPECT_EQ(form_->PageControl1.ActivePage(), &form_->TabSheet_InactiveSites);
  // One site was added above, so the count reads "1".
  EXPECT_EQ(form_->Label14.Caption(), "1");
  EXPECT_TRUE(Widget<QWidget>("lblInactiveSitesTotal")->isVisible());
  EXPECT_FALSE(Widget<QWidget>("Label6")->isVisible());
}

TEST_F(MainWindowTest, TheFormFollowsTheUsersResizeAndTheMinimumSizeHolds) {
  window_->resize(1000, 700);
  EXPECT_TRUE(ProcessUntil([this] { return form_->Width() == 1000; }));
  EXPECT_EQ(form_->Height(), 700);
  window_->resize(600, 500);
  // 600 x 500 is below the minimum in both directions, so the window stops at 725 x 625.
  EXPECT_TRUE(ProcessUntil([this] { return window_->width() == 725; }));
  EXPECT_EQ(window_->height(), 625);
}

}  // namespace
}  // namespace quarvel::gui::testing
