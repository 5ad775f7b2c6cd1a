/*
 * Holds the state behind the list controls and announces each change through signals. ListBox
 * keeps a selection flag per item in selected_, parallel to items_, plus a current index, so
 * inserting or deleting must adjust all three together. ListView stores selection and check marks
 * in the rows themselves, so they move with a row when it is sorted. Its row changes go out at
 * once, or are gathered into one Reset while BeginUpdate is in force.
 */
#include "ui/lists.h"

#include <algorithm>

#include "base/text_compare.h"

namespace quarvel::ui {

void ListBox::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (sorted_) Resort();
  ItemsChanged.Emit();
  Changed.Emit();
}

void ListBox::Resort() {
  std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
    return base::CompareTextAnsi(a, b) < 0;
  });
  // The flags go by position, so after a sort they would mark other items; the selection is
  // dropped instead.
  selected_.assign(items_.size(), false);
  itemIndex_ = -1;
}

std::size_t ListBox::Add(const std::string& item) {
  std::size_t index = items_.size();
  if (sorted_) {
    // upper_bound puts an equal item after those already there: adding "b" to "a", "b", "c" gives
    // index 2. It needs items_ to be in this same order already.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                     [](const std::string& a, const std::string& b) {
                                       return base::CompareTextAnsi(a, b) < 0;
                                     });
    index = static_cast<std::size_t>(at - items_.begin());
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
  selected_.insert(selected_.begin() + static_cast<std::ptrdiff_t>(index), false);
  // Keeps the current item the same one: with index 2 current, an insert at 1 makes it 3. The
  // value -1 is below any insert position and stays.
  if (itemIndex_ >= static_cast<int>(index)) ++itemIndex_;
  ItemsChanged.Emit();
  Changed.Emit();
  return index;
}

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  if (sorted_) Resort();
  selected_.assign(items_.size(), false);
  itemIndex_ = -1;
  ItemsChanged.Emit();
  Changed.Emit();
}

void ListBox::Delete(std::size_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(index));
  // Deleting the current item leaves none current; deleting one before it moves the index down by
  // one.
  if (itemIndex_ == static_cast<int>(index)) itemIndex_ = -1;
  else if (itemIndex_ > static_cast<int>(index)) --itemIndex_;
  ItemsChanged.Emit();
  Changed.Emit();
}

void ListBox::Clear() { SetItems({}); }

void ListBox::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  itemIndex_ = index;
  // With multiple selection the other flags stay, so an index of -1 then clears the current item
  // but not the selection.
  if (!multiSelect_) selected_.assign(items_.size(), false);
  if (index >= 0) selected_[index] = true;
  Changed.Emit();
}

bool ListBox::Selected(std::size_t index) const {
  return index < selected_.size() && selected_[index];
}

void ListBox::SetSelected(std::size_t index, bool selected) {
  if (index >= selected_.size()) return;
  if (!multiSelect_ && selected) selected_.assign(items_.size(), false);
  selected_[index] = selected;
  if (selected) itemIndex_ = static_cast<int>(index);
  Changed.Emit();
}

std::size_t ListBox::SelCount() const {
  return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), true));
}

void ListBox::UserClick(int index) {
  SetItemIndex(index);
  Fire(OnClick);
}

bool CheckListBox::Checked(std::size_t index) const {
  return index < checked_.size() && checked_[index];
}

void CheckListBox::SetChecked(std::size_t index, bool checked) {
  if (index >= Count()) return;
  // checked_ grows on demand here; until then Checked answers false for items beyond its end.
  if (checked_.size() < Count()) checked_.resize(Count(), false);
  if (checked_[index] == checked) return;
  checked_[index] = checked;
  Changed.Emit();
}

void CheckListBox::UserToggle(std::size_t index) {
  if (index >= Count()) return;
  SetChecked(index, !Checked(index));
  Fire(OnClickCheck);
}

void RadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // An index that still fits is kept, even though it may now name a different text.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  Changed.Emit();
}

void RadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  // Setting the same index again is silent. A real change fires OnClick even when the program
  // makes it, so handlers must expect that.
  if (itemIndex_ == index) return;
  itemIndex_ = index;
  Changed.Emit();
  Fire(OnClick);
}

void RadioGroup::SetColumns(int columns) { Assign(columns_, std::max(1, columns)); }

const std::string& ListItem::Column(std::size_t column) const {
  // Static, so the reference returned for an absent column stays valid after the call.
  static const std::string empty;
  if (column == 0) return Caption;
  return column - 1 < SubItems.size() ? SubItems[column - 1] : empty;
}

void ListView::SetColumns(std::vector<ListColumn> columns) {
  columns_ = std::move(columns);
  Changed.Emit();
}

void ListView::SetColumnWidth(std::size_t column, int width) {
  if (column >= columns_.size()) return;
  columns_[column].Width = width;
  Changed.Emit();
}

std::size_t ListView::Add(std::string caption, std::vector<std::string> subItems) {
  items_.push_back(ListItem{std::move(caption), std::move(subItems), false, false});
  const std::size_t index = items_.size() - 1;
  // Inside an update the row is stored at once and only the notice waits, so Count and the
  // returned index are already right.
  if (Updating()) resetPending_ = true;
  else RowsInserted.Emit(index, 1);
  return index;
}

void ListView::Delete(std::size_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  if (Updating()) resetPending_ = true;
  else RowsRemoved.Emit(index, 1);
}

void ListView::DeleteSelected() {
  std::erase_if(items_, [](const ListItem& item) { return item.Selected; });
  // The removed rows may be scattered, which a single first-and-count notice could not describe,
  // hence a reset.
  RowsReset();
}

void ListView::Clear() {
  items_.clear();
  RowsReset();
}

void ListView::SetSelected(std::size_t index, bool selected) {
  // Returning on an unchanged state keeps OnSelectItem from firing again when a view repeats the
  // selection it was told of.
  if (index >= items_.size() || items_[index].Selected == selected) return;
  items_[index].Selected = selected;
  RowUpdated(index);
  Fire(OnSelectItem);
}

void ListView::SetCheckboxes(bool checkboxes) {
  if (checkboxes_ == checkboxes) return;
  checkboxes_ = checkboxes;
  RowsReset();
}

void ListView::SetChecked(std::size_t index, bool checked) {
  if (index >= items_.size() || items_[index].Checked == checked) return;
  items_[index].Checked = checked;
  RowUpdated(index);
}

void ListView::UserToggleCheck(std::size_t index) {
  if (index >= items_.size()) return;
  SetChecked(index, !items_[index].Checked);
  Fire(OnItemChecked);
}

void ListView::RowUpdated(std::size_t index) {
  if (Updating()) resetPending_ = true;
  else RowChanged.Emit(index);
}

std::size_t ListView::SelCount() const {
  return static_cast<std::size_t>(
      std::count_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.Selected; }));
}

int ListView::FirstSelected() const {
  const auto it =
      std::find_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.Selected; });
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void ListView::Sort(const std::function<bool(const ListItem&, const ListItem&)>& less) {
  // Rows that compare equal keep their order, so sorting by a second key first and the main key
  // next gives a two-level sort. The comparison must be a strict "less", answering false for equal
  // rows.
  std::stable_sort(items_.begin(), items_.end(), less);
  RowsReset();
}

void ListView::BeginUpdate() { ++updateDepth_; }

void ListView::EndUpdate() {
  if (updateDepth_ == 0) return;
  // Updates nest: at depth 2 the first EndUpdate gives 1 and stays silent, the second gives 0 and
  // emits if anything changed.
  if (--updateDepth_ == 0 && resetPending_) {
    // Cleared before emitting, so an observer that starts an update of its own begins with a clean
    // flag.
    resetPending_ = false;
    Reset.Emit();
  }
}

void ListView::UserColumnClick(int column) {
  if (OnColumnClick) OnColumnClick(column);
}

void ListView::RowsReset() {
  if (Updating()) resetPending_ = true;
  else Reset.Emit();
}

}  // namespace quarvel::ui
