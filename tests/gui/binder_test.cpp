// The binder: code changes show in the widgets and fire only the component's own events; user
// input reaches the component and fires its event once.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "gui/binder.h"
#include "gui_fixture.h"
#include "platform/headless_services.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/pages.h"

namespace quarvel::gui::testing {
namespace {

// The object name set here is what pairs a widget with its component, so it must equal the name
// given to the component below. The parent needs a layout before the first call, because addWidget
// goes through it. The parent owns the new widget.
template <typename T>
T* Add(QWidget& parent, const char* name) {
  auto* widget = new T(&parent);
  widget->setObjectName(name);
  parent.layout()->addWidget(widget);
  return widget;
}

// A small form and a hand-made view of it; every event counts its firings.
class BinderTest : public ::testing::Test {
 protected:
  BinderTest() {
    new QVBoxLayout(&root);
    check = Add<QCheckBox>(root, "chkA");
    line = Add<QLineEdit>(root, "txtA");
    box = Add<QComboBox>(root, "cboA");
    editBox = Add<QComboBox>(root, "cboB");
    button = Add<QPushButton>(root, "btnA");
    caption = Add<QLabel>(root, "lblA");
    memo = Add<QPlainTextEdit>(root, "memA");
    table = Add<QTableView>(root, "lvA");
    sites = Add<QListView>(root, "lbA");
    tabs = Add<QTabWidget>(root, "pcA");
    for (const char* name : {"tsOne", "tsTwo", "tsThree"}) {
      // A page starts without a parent; addTab hands it to the tab widget, which then owns it.
      auto* page = new QWidget;
      page->setObjectName(name);
      tabs->addTab(page, name);
    }
    menu = new QMenu(&root);
    menu->setObjectName("mnuView");
    // The action starts with no text; the component's caption is what puts one there.
    action = menu->addAction("");
    action->setObjectName("mnuCheck");

    // cboA is a pure drop-down list, while cboB keeps its default style, which the typing test
    // needs to be editable.
    cboA.SetStyle(ui::ComboBox::Style::DropDownList);
    cboA.SetItems({"one", "two", "three"});
    cboB.SetItems({"http://www.a.example/", "http://www.b.example/"});
    cboB.OnChange = [this] { ++editChanges; };
    list.SetColumns({{"Email", 120}, {"URL", 80}});
    item.SetAutoCheck(true);
    chkA.OnClick = [this] { ++clicks; };
    txtA.OnChange = [this] { ++changes; };
    cboA.OnChange = [this] { ++comboChanges; };
    btnA.OnClick = [this] { ++buttonClicks; };
    pages.OnChange = [this] { ++pageChanges; };
    item.OnClick = [this] { ++itemClicks; };
    menuItem.OnClick = [this] { ++menuOpens; };
    list.OnColumnClick = [this](int column) { columnClicks.push_back(column); };
    sitesList.SetSorted(true);
    sitesList.OnClick = [this] { ++siteClicks; };

    // The binder comes after the items, columns and handlers are set, so it has to copy the
    // present state of the form as well as follow later changes. The tests rely on this: box holds
    // three items and the first column is 120 wide though nobody sets them again.
    binder = std::make_unique<Binder>(form, root);
    // Simulated clicks aim at laid-out tabs, rows and header sections, so the window must be on
    // screen first. An ASSERT cannot stand in a constructor, hence EXPECT.
    root.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&root));
  }

  ApplicationFirst application;
  platform::HeadlessServices services;
  ui::Form form{services, "TBinderForm"};
  ui::CheckBox chkA{&form, "chkA"};
  ui::Edit txtA{&form, "txtA"};
  ui::ComboBox cboA{&form, "cboA"};
  ui::ComboBox cboB{&form, "cboB"};
  ui::Button btnA{&form, "btnA"};
  ui::Label lblA{&form, "lblA"};
  ui::Memo memA{&form, "memA"};
  ui::ListView list{&form, "lvA"};
  ui::ListBox sitesList{&form, "lbA"};
  ui::PageControl pages{&form, "pcA"};
  // The sheets are declared in the order of the widget's tabs, so tab index 2 and tsThree mean the
  // same page.
  ui::TabSheet tsOne{&form, "tsOne", pages};
  ui::TabSheet tsTwo{&form, "tsTwo", pages};
  ui::TabSheet tsThree{&form, "tsThree", pages};
  ui::MenuItem menuItem{&form, "mnuView"};
  ui::MenuItem item{&form, "mnuCheck", &menuItem};

  // Owns the widgets behind the raw pointers that follow; none of them is deleted by hand.
  QWidget root;
  QCheckBox* check;
  QLineEdit* line;
  QComboBox* box;
  QComboBox* editBox;
  QPushButton* button;
  QLabel* caption;
  QPlainTextEdit* memo;
  QTableView* table;
  QListView* sites;
  QTabWidget* tabs;
  QMenu* menu;
  QAction* action;
  // Members are destroyed in reverse order, so the binder goes before the root and the form it was
  // built on. Keep it below both.
  std::unique_ptr<Binder> binder;

  int clicks = 0, changes = 0, comboChanges = 0, buttonClicks = 0, pageChanges = 0,
      itemClicks = 0, menuOpens = 0, siteClicks = 0, editChanges = 0;
  std::vector<int> columnClicks;
};

// Ten widgets in the layout, three tab pages, the menu and its one action make 15. A component
// added to the fixture with a matching widget changes this number.
TEST_F(BinderTest, EveryNamedWidgetIsBound) {
  EXPECT_EQ(binder->BoundCount(), 15u);
}

TEST_F(BinderTest, ChangesInCodeShowAndFireOnlyTheComponentsOwnEvents) {
  chkA.SetChecked(true);
  txtA.SetText("abc");
  cboA.SetItemIndex(1);
  lblA.SetCaption("总计已搜集的 Email:");
  btnA.SetEnabled(false);
  tsTwo.SetCaption("Email");
  tsThree.SetTabVisible(false);
  pages.SetActivePage(&tsTwo);
  item.SetChecked(false);
  item.SetCaption("自动保存(&A)");
  item.SetShortCut("Ctrl+D");

  // The widgets are read without running the event loop: these changes must arrive at once, unlike
  // the rows of the list view and list box, which the tests wait for.
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(line->text(), "abc");
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_EQ(box->count(), 3);
  EXPECT_EQ(caption->text(), QString::fromUtf8("总计已搜集的 Email:"));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(tabs->tabText(1), "Email");
  // A hidden tab keeps its place, so the third page is still index 2.
  EXPECT_FALSE(tabs->isTabVisible(2));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_FALSE(action->isChecked());
  EXPECT_EQ(action->text(), QString::fromUtf8("自动保存(&A)"));
  EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+D"));

  // Exactly what the semantics of the components give: the check's OnClick and the edit's
  // OnChange once each; the item index, the page and the menu item fire nothing.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 1);
  // QComboBox signals an index change made by code too; a binder that passed it back as user input
  // would make this 1.
  EXPECT_EQ(comboChanges, 0);
  EXPECT_EQ(pageChanges, 0);
  EXPECT_EQ(itemClicks, 0);
  EXPECT_EQ(buttonClicks, 0);
}

TEST_F(BinderTest, UserInputReachesTheComponentAndFiresOnce) {
  // On the box itself: a check box without caption takes clicks on its indicator only.
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
  EXPECT_TRUE(chkA.Checked());
  EXPECT_EQ(clicks, 1);

  QTest::keyClick(line, Qt::Key_X);
  EXPECT_EQ(txtA.Text(), "x");
  EXPECT_EQ(changes, 1);

  // Nothing is chosen yet, so the index is -1 and one Down key moves it to 0, the item "one".
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(cboA.ItemIndex(), 0);
  EXPECT_EQ(cboA.Text(), "one");
  EXPECT_EQ(comboChanges, 1);

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(buttonClicks, 1);

  QTabBar* bar = tabs->tabBar();
  // tabRect is in the coordinates of the tab bar, so the click goes to the bar and not to the tab
  // widget.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  EXPECT_EQ(pages.ActivePage(), &tsThree);
  EXPECT_EQ(pageChanges, 1);

  action->trigger();  // auto-check items toggle once, not twice
  EXPECT_TRUE(item.Checked());
  EXPECT_TRUE(action->isChecked());
  action->trigger();
  EXPECT_FALSE(item.Checked());
  EXPECT_FALSE(action->isChecked());
  EXPECT_EQ(itemClicks, 2);

  // A disabled button ignores the click.
  btnA.SetEnabled(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(buttonClicks, 1);
}

TEST_F(BinderTest, EditableComboTakesTypingAndChoicesButKeepsItsList) {
  // Fatal, because lineEdit() is null for a combo box that is not editable and the next steps use
  // it.
  ASSERT_TRUE(editBox->isEditable());
  editBox->setFocus();
  QTest::keyClicks(editBox->lineEdit(), "ht");
  // Both list entries begin with "ht", so inline completion, the default of an editable QComboBox,
  // would have put a whole address here.
  EXPECT_EQ(cboB.Text(), "ht");
  EXPECT_EQ(editChanges, 2);  // one per keystroke, as typing into the box fires
  QTest::keyClick(editBox->lineEdit(), Qt::Key_Return);
  // Under QComboBox's default insert policy the Return key would append "ht" and make this 3.
  EXPECT_EQ(editBox->count(), 2);  // nothing typed is added to the list
  EXPECT_EQ(cboB.Text(), "ht");

  // Emitting the signal does not itself move the widget's index or text. The text expected below
  // therefore shows the full round: signal to component, and component back to the box.
  editBox->activated(1);  // the user's choice from the list
  EXPECT_EQ(cboB.Text(), "http://www.b.example/");
  EXPECT_EQ(editBox->currentText(), "http://www.b.example/");
  // Two keystrokes and one choice; the Return key added nothing.
  EXPECT_EQ(editChanges, 3);
  cboB.SetText("http://typed.example/");
  EXPECT_EQ(editBox->currentText(), "http://typed.example/");
}

TEST_F(BinderTest, OpeningAMenuIsTheClickOnItsItem) {
  // popup returns at once, where exec would block the test until the menu closed.
  menu->popup(root.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(ProcessUntil([this] { return menu->isVisible(); }));
  EXPECT_EQ(menuOpens, 1);
  menu->close();
}

TEST_F(BinderTest, MemoAppendsLinesAndListViewFollowsRowsAndSelection) {
  memA.Add("first");
  memA.Add("second");
  EXPECT_EQ(memo->toPlainText(), "first\nsecond");
  memA.SetLines({"only"});
  EXPECT_EQ(memo->toPlainText(), "only");

  list.Add("a@x.com", {"http://x.com/"});
  list.Add("b@x.com", {"http://y.com/"});
  QAbstractItemModel* model = table->model();
  // Added rows reach the model from the event loop, so the test has to let it run before reading
  // them.
  ASSERT_TRUE(ProcessUntil([model] { return model->rowCount() == 2; }));
  EXPECT_EQ(model->data(model->index(1, 1)).toString(), "http://y.com/");
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Email");
  EXPECT_EQ(table->horizontalHeader()->sectionSize(0), 120);

  list.SetSelected(1, true);
  EXPECT_TRUE(table->selectionModel()->isRowSelected(1, {}));
  // Select without Clear adds row 0 to the selection, so row 1, chosen by code above, must stay
  // selected in the component too.
  table->selectionModel()->select(model->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_TRUE(list.Selected(0));
  EXPECT_TRUE(list.Selected(1));

  // A width dragged by the user is written back: column 1 goes from 80 to 222 in the component.
  table->horizontalHeader()->resizeSection(1, 222);
  EXPECT_EQ(list.Columns()[1].Width, 222);

  QHeaderView* header = table->horizontalHeader();
  // The header takes clicks on its viewport. Section 1 starts at 120, the width of column 0, so
  // the click lands at x = 130; the 10 pixels keep it off the border, where a press would begin a
  // resize.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
  EXPECT_EQ(columnClicks, std::vector<int>{1});

  list.BeginUpdate();
  list.Clear();
  list.Add("c@x.com");
  list.EndUpdate();
  // No waiting here: EndUpdate must bring the model up to date by the time it returns. The rows
  // selected before went with Clear, so no selection may be left.
  EXPECT_EQ(model->rowCount(), 1);
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "c@x.com");
  EXPECT_FALSE(table->selectionModel()->hasSelection());
}

TEST_F(BinderTest, ListBoxReloadsOncePerTurnAndTakesTheUsersClick) {
  for (const char* site : {"http://c.example/", "http://a.example/", "http://B.example/"}) {
    sitesList.Add(site);
  }
  QAbstractItemModel* model = sites->model();
  ASSERT_TRUE(ProcessUntil([model] { return model->rowCount() == 3; }));
  // The order ignores case: a, B, c. By character code "B" would come before "a" and index 1 would
  // hold the address with "a".
  EXPECT_EQ(model->data(model->index(1, 0)).toString(), "http://B.example/");

  QTest::mouseClick(sites->viewport(), Qt::LeftButton, {},
                    sites->visualRect(model->index(2, 0)).center());
  EXPECT_EQ(sitesList.ItemIndex(), 2);
  EXPECT_EQ(siteClicks, 1);
  // Setting the index from code moves the selection but is no click, so the count stays at 1.
  sitesList.SetItemIndex(0);
  EXPECT_TRUE(sites->selectionModel()->isSelected(model->index(0, 0)));
  EXPECT_EQ(siteClicks, 1);
}

TEST_F(BinderTest, ClosingTheWindowAsksTheForm) {
  form.DoShow();
  bool allow = false;
  form.OnClose = [&allow](ui::CloseAction& action) {
    if (!allow) action = ui::CloseAction::None;
  };
  // QWidget::close returns false when the close event is refused, which is what CloseAction::None
  // has to lead to.
  EXPECT_FALSE(root.close());
  EXPECT_TRUE(root.isVisible());
  allow = true;
  // Now the handler leaves the action as it was given, so the window closes and the form is hidden
  // with it.
  EXPECT_TRUE(root.close());
  EXPECT_FALSE(form.Visible());
}

}  // namespace
}  // namespace quarvel::gui::testing
