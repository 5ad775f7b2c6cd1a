// The save dialog on real widgets under the offscreen platform.
#include "gui/save_results_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "output/save_results_form.h"
#include "platform/qt_services.h"

namespace quarvel::gui {
namespace {

// Shows the dialog for the e-mail list, whose three columns become the three rows of the column
// list.
class SaveResultsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Columns and source are set before the form is shown, so the dialog opens with the e-mail
    // list's columns.
    email.SetColumns({{"Email"}, {"URL"}, {"标题"}});
    RegisterViews(services);
    form.cboSource.SetItemIndex(output::EmailSource);
    services.ShowForm(form);
    view = services.ViewOf(form);
    ASSERT_NE(view, nullptr);
    // The column list reaches its view in the next turn of the event loop.
    QAbstractItemModel* columns = Widget<QListView>("CheckListBox1")->model();
    ASSERT_TRUE(testing::ProcessUntil([columns] { return columns->rowCount() == 3; }));
  }
  void TearDown() override {
    form.SetModalResult(ui::ModalResult::Cancel);
    services.ReleaseViews();
  }
  template <typename T>
  T* Widget(const char* name) {
    return testing::ChildWidget<T>(*view, name);
  }
  // Ticks or unticks a column as a click on its check box does.
  void ClickColumn(int row) {
    // A check box in a Qt item view writes through setData with CheckStateRole, so this takes the
    // same path. The form may turn the change down, as it does for a workbook's first column.
    QAbstractItemModel* model = Widget<QListView>("CheckListBox1")->model();
    const QModelIndex index = model->index(row, 0);
    const bool checked = model->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }

  testing::ApplicationFirst application;
  base::MemorySettingsStore store;
  platform::QtServices services{store};
  // The result lists have no owning form. The dialog receives their addresses, so they are
  // declared before it and outlive it.
  ui::ListView meta{nullptr, "meta"}, email{nullptr, "email"}, fax{nullptr, "fax"},
      tel{nullptr, "tel"}, merged{nullptr, "merged"};
  ui::ListBox inactive{nullptr, "inactive"};
  output::TSaveResultsForm form{services, {{&meta, &email, &fax, &tel, &merged}, &inactive}};
  QWidget* view = nullptr;
};

TEST_F(SaveResultsViewTest, ShowsEveryControlOfTheDialogAtAFixedSize) {
  EXPECT_EQ(view->windowTitle(), "将数据保存为文本 / CSV、Excel、Html 格式");
  // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
  EXPECT_EQ(view->minimumSize(), view->maximumSize());
  EXPECT_GE(view->width(), view->minimumSizeHint().width());
  EXPECT_EQ(Widget<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>().size(), 4);
  EXPECT_EQ(Widget<QGroupBox>("RadioGroup_SaveRows")->findChildren<QRadioButton*>().size(), 2);
  EXPECT_EQ(Widget<QLineEdit>("txtOtherChar")->text(), ";");
  EXPECT_EQ(Widget<QLineEdit>("txtOtherChar")->maxLength(), 1);
  // The source box exists for the form's use but is not shown; the fixture picks the source
  // through the form.
  EXPECT_FALSE(Widget<QWidget>("cboSource")->isVisible());
  EXPECT_EQ(Widget<QPushButton>("btnOK")->text(), "保存");
  EXPECT_TRUE(Widget<QPushButton>("btnOK")->isDefault());
  // No file name has been entered yet, so saving is not possible.
  EXPECT_FALSE(Widget<QPushButton>("btnOK")->isEnabled());
  EXPECT_EQ(Widget<QListView>("CheckListBox1")->model()->rowCount(), 3);
  // Focus can be checked only in an active window; if the platform did not activate it, the second
  // half lets the line pass.
  EXPECT_TRUE(Widget<QLineEdit>("txtFileName")->hasFocus() || !view->isActiveWindow());
}

TEST_F(SaveResultsViewTest, TypedWorkbookNameDisablesTheTextChoicesAndKeepsTheFirstColumn) {
  auto* name = Widget<QLineEdit>("txtFileName");
  // The ending .xls alone switches the dialog to a workbook, and the separator and append choices,
  // which concern text files, go grey.
  QTest::keyClicks(name, "/tmp/list.xls");
  EXPECT_EQ(form.txtFileName.Text(), "/tmp/list.xls");
  EXPECT_TRUE(Widget<QPushButton>("btnOK")->isEnabled());
  EXPECT_FALSE(Widget<QGroupBox>("RadioGroup1")->isEnabled());
  EXPECT_FALSE(Widget<QWidget>("chkAppendToFile")->isEnabled());
  ClickColumn(0);
  ClickColumn(1);
  // Both clicks try to untick. Column 0 stays ticked for a workbook while column 1 gives way,
  // which leaves 0 and 2.
  EXPECT_EQ(form.TickedColumns(), (std::vector<std::size_t>{0, 2}));

  // Three backspaces take off "xls" and leave "/tmp/list.", so typing "txt" makes the name
  // "/tmp/list.txt".
  QTest::keyClick(name, Qt::Key_Backspace);
  QTest::keyClick(name, Qt::Key_Backspace);
  QTest::keyClick(name, Qt::Key_Backspace);
  QTest::keyClicks(name, "txt");
  EXPECT_TRUE(Widget<QGroupBox>("RadioGroup1")->isEnabled());
  ClickColumn(0);
  // With a text file the first column can be unticked as well; column 1 is still off from before,
  // so only 2 remains.
  EXPECT_EQ(form.TickedColumns(), (std::vector<std::size_t>{2}));
}

}  // namespace
}  // namespace quarvel::gui
