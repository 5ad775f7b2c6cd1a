// The URL generator on real widgets under the offscreen platform.
#include "gui/url_generator_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "base/memory_settings_store.h"
#include "gui_fixture.h"
#include "settings/url_generator_form.h"

namespace quarvel::gui::testing {
namespace {

// Works the generator from its fields to the editor and the pop-up menu, comparing the widgets
// with the form's own fields after the steps that change both.
class URLGeneratorViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(view = ShowWithView(services, form), nullptr); }
  void TearDown() override { services.ReleaseViews(); }
  template <typename T>
  T& Widget(const char* name) {
    // Gives a reference, so the tests can use a widget directly without a null check of their own.
    return Child<T>(*view, name);
  }
  // Fires the menu item's action directly; the pop-up menu, which would block the test, is never
  // opened.
  void Trigger(const char* item) { Widget<QAction>(item).trigger(); }

  ApplicationFirst application;
  base::MemorySettingsStore store;
  RecordingQtServices services{store};
  settings::TURLGeneratorForm form{services};
  QWidget* view = nullptr;
};

TEST_F(URLGeneratorViewTest, GeneratesIntoTheEditorAndTheMenuWorksOnItsSelection) {
  EXPECT_EQ(view->windowTitle(), "URL 生成");
  EXPECT_FALSE(Widget<QPushButton>("btnStop").isVisible());
  // setText leaves the cursor at the end, so the typed "0" turns 3 into 30. The key press is what
  // makes it count as the user's input.
  Widget<QLineEdit>("txtFPart2_Ending").setText("3");
  QTest::keyClicks(&Widget<QLineEdit>("txtFPart2_Ending"), "0");  // typed: 30
  EXPECT_EQ(form.txtFPart2_Ending.Text(), "30");
  QTest::mouseClick(&Widget<QPushButton>("btnStart"), Qt::LeftButton);
  auto& editor = Widget<QPlainTextEdit>("Memo1");
  // Numbers 1 to 30 give one block each, with no empty block after the last URL.
  ASSERT_EQ(editor.blockCount(), 30);
  EXPECT_EQ(editor.document()->findBlockByNumber(0).text(),
            "http://www.example.com/catalog/default.asp?Number=1;details");

  // The user's selection, copied from the pop-up menu.
  QTextCursor cursor(editor.document()->findBlockByNumber(1));
  // From the start of block 1 the cursor goes to the start of block 2 and then to its end, keeping
  // its anchor. Blocks count from 0, so the lines selected are those with Number=2 and Number=3.
  cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  editor.setTextCursor(cursor);
  Trigger("Copy1");
  // Qt separates selected lines with its own paragraph mark, but the clipboard must hold \r\n
  // between them and nothing after the last.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            "http://www.example.com/catalog/default.asp?Number=2;details\r\n"
            "http://www.example.com/catalog/default.asp?Number=3;details");

  Trigger("SelectAll1");
  // The sizes can be compared because a line break takes one character in both texts.
  EXPECT_EQ(editor.textCursor().selectedText().size(), editor.toPlainText().size());
  EXPECT_EQ(Widget<QMenu>("PopupMenu1").actions().size(), 3);
  Trigger("Clear1");
  EXPECT_TRUE(editor.toPlainText().isEmpty());
  EXPECT_TRUE(form.Memo1.Lines().empty());
}

TEST_F(URLGeneratorViewTest, TheCounterFieldsTakeAtMostTheirLengthAndFollowTheOption) {
  auto& leading = Widget<QLineEdit>("txtLeadingChar");
  auto& length = Widget<QLineEdit>("txtLeadingCharCount");
  EXPECT_FALSE(leading.isEnabled());
  // The point (5, 5) lies on the box itself; the middle of a wide widget might miss it.
  QTest::mouseClick(&Widget<QWidget>("CheckBox1"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(form.CheckBox1.Checked());
  EXPECT_TRUE(leading.isEnabled());
  // The fields are emptied first, as text already there would use up the permitted length.
  leading.clear();
  QTest::keyClicks(&leading, "#*");
  length.clear();
  QTest::keyClicks(&length, "123");
  // One character is allowed here and two in the count, so "#*" is cut to "#" and "123" to "12".
  EXPECT_EQ(form.txtLeadingChar.Text(), "#");
  EXPECT_EQ(form.txtLeadingCharCount.Text(), "12");
}

}  // namespace
}  // namespace quarvel::gui::testing
