// The new-extraction dialog on real widgets under the offscreen platform.
#include "gui/new_session_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "platform/qt_services.h"
#include "settings/new_session_form.h"

namespace quarvel::gui {
namespace {

// Drives the dialog through its widgets with clicks and key presses, then checks the bound fields
// of the pure form and the text of the message boxes it raises.
class NewSessionViewTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests may use view without
  // checking it.
  void SetUp() override { ASSERT_NE(view = testing::ShowWithView(services, form), nullptr); }
  void TearDown() override {
    // The form is answered before its view goes, so no test leaves the dialog open and unanswered.
    form.SetModalResult(ui::ModalResult::Cancel);
    services.ReleaseViews();
  }
  template <typename T>
  T* Widget(const char* name) {
    T* widget = view->findChild<T*>(name);
    // An ASSERT cannot be used in a function that returns a value, so a missing widget is reported
    // by name and null is still returned.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Answers the next message box and returns its text (bounded wait, ends as soon as it shows).
  void AnswerNextMessageBox() {
    // Call this before the action that opens the box: a modal box runs its own event loop, and
    // only a timer already started can answer it from inside. As a child of view the timer goes
    // with the view if no box ever appears.
    auto* poll = new QTimer(view);
    QObject::connect(poll, &QTimer::timeout, view, [this, poll] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // The text is copied before accept, which lets the box close and the code that opened it
        // carry on.
        messageText = box->text().toStdString();
        box->accept();
        // The timer is in the middle of its own signal here, so its deletion is left to the event
        // loop.
        poll->deleteLater();
      }
    });
    poll->start(10);
  }

  // Declared first so that the application exists before the members below and outlives them; Qt
  // allows no widget without it.
  testing::ApplicationFirst application;
  base::MemorySettingsStore store;
  platform::QtServices services{store};
  state::CrawlState state;
  settings::TNewSessionForm form{services, state, "/tmp/quarvel-gui-test-root/"};
  QWidget* view = nullptr;
  std::string messageText;
};

TEST_F(NewSessionViewTest, OpensOnTheGeneralPageWithSixTabs) {
  auto* tabs = Widget<QTabWidget>("PageControl1");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "常规");
  int visible = 0;
  for (int i = 0; i < tabs->count(); ++i) visible += tabs->isTabVisible(i) ? 1 : 0;
  EXPECT_EQ(visible, 6);
  EXPECT_EQ(view->windowTitle(), "新建搜集设置");
  EXPECT_EQ(Widget<QLineEdit>("txtProxyPassword")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Widget<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Widget<QLineEdit>("txtSearchDepth")->toolTip(), "(0 = 整个网站; 1 = 当前目录;)");
  // The dialog fits its pages: nothing is squeezed below its own minimum.
  EXPECT_GE(view->width(), view->minimumSizeHint().width());
  EXPECT_GE(view->height(), view->minimumSizeHint().height());
}

TEST_F(NewSessionViewTest, SourceChoiceShowsAndHidesItsInputs) {
  auto* keywords = Widget<QPlainTextEdit>("memKeywords");
  auto* address = Widget<QComboBox>("cboMainUrl");
  auto* file = Widget<QComboBox>("txtURLFileName");
  auto* fileButton = Widget<QWidget>("btnSelectURLFile");
  // Keywords are the source the dialog opens with, so only their memo shows.
  EXPECT_TRUE(keywords->isVisible());
  EXPECT_FALSE(address->isVisible());
  EXPECT_FALSE(file->isVisible());

  Widget<QRadioButton>("optWebSiteOrDirs")->click();
  EXPECT_TRUE(address->isVisible());
  EXPECT_FALSE(keywords->isVisible());
  EXPECT_FALSE(file->isVisible());
  EXPECT_TRUE(Widget<QWidget>("txtSearchDepth")->isEnabled());
  EXPECT_FALSE(Widget<QRadioButton>("optSearchEngines")->isChecked());

  Widget<QRadioButton>("optURLsFromFile")->click();
  EXPECT_TRUE(file->isVisible());
  EXPECT_TRUE(fileButton->isVisible());
  EXPECT_FALSE(address->isVisible());
  EXPECT_FALSE(keywords->isVisible());
}

TEST_F(NewSessionViewTest, ShortStartAddressIsRefusedOnConfirming) {
  Widget<QRadioButton>("optWebSiteOrDirs")->click();
  QLineEdit* line = Widget<QComboBox>("cboMainUrl")->lineEdit();
  ASSERT_NE(line, nullptr);
  // Selecting everything makes the typed text replace what the field held.
  line->selectAll();
  QTest::keyClicks(line, "http://abcde");
  EXPECT_EQ(form.cboMainUrl.Text(), "http://abcde");
  // The click on btnOK does not return until the box is closed, so the answer has to be arranged
  // first.
  AnswerNextMessageBox();
  Widget<QPushButton>("btnOK")->click();
  EXPECT_EQ(messageText, "无效的起始地址!");
  EXPECT_TRUE(view->isVisible());
  // None means the dialog is still unanswered: a refused address keeps it open for correction.
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::None);
}

TEST_F(NewSessionViewTest, SpinnerStepsTheNumberInItsEdit) {
  // The depth field belongs to the web site source, so that source is chosen first.
  Widget<QRadioButton>("optWebSiteOrDirs")->click();
  auto* depth = Widget<QLineEdit>("txtSearchDepth");
  depth->selectAll();
  QTest::keyClicks(depth, "5");
  Widget<QSpinBox>("UpDown_SearchDepth")->stepUp();
  // Stepping from the typed 5 to 6 shows that the spinner starts from the text in the edit and not
  // from a number of its own.
  EXPECT_EQ(depth->text(), "6");
  EXPECT_EQ(form.txtSearchDepth.Text(), "6");
}

TEST_F(NewSessionViewTest, SemicolonStaysOutOfTheKeywordMemo) {
  auto* keywords = Widget<QPlainTextEdit>("memKeywords");
  keywords->setFocus();
  AnswerNextMessageBox();
  QTest::keyClicks(keywords, "a;");
  EXPECT_EQ(messageText, "逐行输入关键字");
  // The "a" stays, the semicolon raises the box and is dropped, and the memo's text ends its line
  // with \r\n.
  EXPECT_EQ(form.memKeywords.Text(), "a\r\n");
}

}  // namespace
}  // namespace quarvel::gui
