// The event semantics the program's handlers rely on: which assignments fire which events.
#include <gtest/gtest.h>

#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/pages.h"
#include "test_services.h"

namespace quarvel::ui {
namespace {

// The handlers are attached before the lists are filled, so the counts also show that SetItems
// fires neither handler. Each value is assigned twice where a repeat must stay silent: two
// SetChecked(true) calls give one click.
TEST(ComponentEvents, AssignmentsFireAsTheirUserActionWould) {
  NullServices services;
  Form form(services, "Form1");
  CheckBox check(&form, "chkA");
  Edit edit(&form, "txtA");
  ComboBox combo(&form, "cboA");
  RadioGroup group(&form, "rgA");
  int clicks = 0, changes = 0, comboChanges = 0, groupClicks = 0;
  check.OnClick = [&] { ++clicks; };
  edit.OnChange = [&] { ++changes; };
  combo.OnChange = [&] { ++comboChanges; };
  group.OnClick = [&] { ++groupClicks; };
  combo.SetItems({"a", "b"});
  group.SetItems({"x", "y"});

  check.SetChecked(true);
  check.SetChecked(true);  // no change, no click
  edit.SetText("abc");
  edit.SetText("abc");
  combo.SetItemIndex(1);  // code-set index fires nothing
  group.SetItemIndex(1);
  group.SetItemIndex(1);

  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(comboChanges, 0);
  // The silent index change still updates the text: index 1 of {"a", "b"} is "b".
  EXPECT_EQ(combo.Text(), "b");
  EXPECT_EQ(groupClicks, 1);
  // The same kind of change made as a user's choice does fire, taking the count from 0 to 1.
  combo.UserSelect(0);
  EXPECT_EQ(comboChanges, 1);
}

// Exclusion works by group name: checking b in "g" clears a, while the button in "h" keeps its
// check. Being cleared by a sibling is no click, so a's count stays at the 1 from its own check.
TEST(ComponentEvents, RadioButtonsOfAGroupExcludeEachOther) {
  NullServices services;
  Form form(services, "Form1");
  RadioButton a(&form, "optA", "g"), b(&form, "optB", "g"), other(&form, "optC", "h");
  int aClicks = 0, bClicks = 0;
  a.OnClick = [&] { ++aClicks; };
  b.OnClick = [&] { ++bClicks; };
  other.SetChecked(true);
  a.SetChecked(true);
  b.SetChecked(true);
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(other.Checked());
  EXPECT_EQ(aClicks, 1);
  EXPECT_EQ(bClicks, 1);
}

// Three clicks are sent and one counts. The button is enabled again before it is hidden, so the
// last click tests visibility alone.
TEST(ComponentEvents, ButtonClickNeedsEnabledAndVisible) {
  NullServices services;
  Form form(services, "Form1");
  Button button(&form, "btnA");
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  button.Click();
  button.SetEnabled(false);
  button.Click();
  button.SetEnabled(true);
  button.SetVisible(false);
  button.Click();
  EXPECT_EQ(clicks, 1);
  // Lookup by name returns the very same object, even while it is hidden.
  EXPECT_EQ(form.Find<Button>("btnA"), &button);
}

// Only "a", added outside the update, gives a row signal. The two additions, the selection and the
// deletion inside it collapse into a single Reset, so views must reread the rows then.
TEST(ComponentEvents, ListViewBatchesRowSignalsInsideAnUpdate) {
  NullServices services;
  Form form(services, "Form1");
  ListView list(&form, "ListView_A");
  int inserted = 0, resets = 0;
  list.RowsInserted.Connect([&](std::size_t, std::size_t) { ++inserted; });
  list.Reset.Connect([&] { ++resets; });
  list.Add("a");
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.SetSelected(0, true);
  list.SetSelected(2, true);
  // Rows 0 and 2 of a, b, c go together, leaving "b"; the selection must not shift while rows are
  // being removed.
  list.DeleteSelected();
  list.EndUpdate();
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(resets, 1);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Item(0).Caption, "b");
}

// Sorting is switched on while the box is empty, and each Add then finds its place: the second
// item added comes first. The items keep their own spelling.
TEST(ComponentEvents, SortedListBoxIgnoresCase) {
  NullServices services;
  Form form(services, "Form1");
  ListBox box(&form, "ListBox_A");
  box.SetSorted(true);
  box.Add("http://b/");
  box.Add("HTTP://A/");
  box.Add("http://c/");
  EXPECT_EQ(box.Items(), (std::vector<std::string>{"HTTP://A/", "http://b/", "http://c/"}));
}

// A CR LF pair counts as one break, otherwise an empty line would follow "a".
TEST(ComponentEvents, MemoSplitsAnyLineEndAndJoinsWithCrLf) {
  NullServices services;
  Form form(services, "Form1");
  Memo memo(&form, "mem");
  memo.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The last line gets a line end too, though the input had none, so reading the text back does
  // not give the string that was set.
  EXPECT_EQ(memo.Text(), "a\r\nb\r\nc\r\nd\r\n");
}

// A click on an auto-check item flips its state, here from true to false. The third constructor
// argument makes it a child of the View menu, which the item count confirms.
TEST(ComponentEvents, TopLevelMenuAutoCheck) {
  NullServices services;
  Form form(services, "Form1");
  MenuItem view(&form, "View1");
  MenuItem item(&form, "AutoSaveData1", &view);
  item.SetAutoCheck(true);
  item.SetChecked(true);
  item.Click();
  EXPECT_FALSE(item.Checked());
  ASSERT_EQ(view.Items().size(), 1u);
}

}  // namespace
}  // namespace quarvel::ui
