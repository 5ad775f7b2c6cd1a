#pragma once
// List controls: list boxes, check list boxes, radio groups and report-style list views.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"

namespace quarvel::ui {

class ListBox : public Component {
 public:
  using Component::Component;
  const std::vector<std::string>& Items() const { return items_; }
  std::size_t Count() const { return items_.size(); }
  // A sorted list box keeps its items in case-blind alphabetical order.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }
  // Returns the index the item took.
  std::size_t Add(const std::string& item);
  void SetItems(std::vector<std::string> items);
  void Delete(std::size_t index);
  void Clear();
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  bool Selected(std::size_t index) const;
  void SetSelected(std::size_t index, bool selected);
  std::size_t SelCount() const;
  // A user's click on an item: selects it and fires OnClick.
  void UserClick(int index);
  Event OnClick;
  // The items themselves changed (added, deleted, replaced or re-sorted), before Changed:
  // views reload the items then, and only the selection otherwise.
  Signal<> ItemsChanged;

 private:
  void Resort();
  std::vector<std::string> items_;
  std::vector<bool> selected_;
  int itemIndex_ = -1;
  bool sorted_ = false;
  bool multiSelect_ = false;
};

class CheckListBox : public ListBox {
 public:
  using ListBox::ListBox;
  bool Checked(std::size_t index) const;
  void SetChecked(std::size_t index, bool checked);
  // A user ticking or unticking an item: fires OnClickCheck.
  void UserToggle(std::size_t index);
  Event OnClickCheck;

 private:
  std::vector<bool> checked_;
};

class RadioGroup : public Component {
 public:
  using Component::Component;
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  int ItemIndex() const { return itemIndex_; }
  // Fires OnClick when the index changes.
  void SetItemIndex(int index);
  // The items are laid out in this many columns (filled column by column).
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  Event OnClick;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

struct ListColumn {
  enum class Align { Left, Right, Center };
  std::string Caption;
  int Width = 50;
  Align Alignment = Align::Left;
};

struct ListItem {
  std::string Caption;
  std::vector<std::string> SubItems;
  bool Selected = false;
  // The row's check box, in a list view that shows check boxes.
  bool Checked = false;

  // Column 0 is the caption, column n the sub-item n - 1 (empty when absent).
  const std::string& Column(std::size_t column) const;
};

// A report-style list view with multiple selection. Views follow its rows through the
// row signals; inside BeginUpdate/EndUpdate they get one Reset at the end instead.
class ListView : public Component {
 public:
  using Component::Component;

  const std::vector<ListColumn>& Columns() const { return columns_; }
  void SetColumns(std::vector<ListColumn> columns);
  void SetColumnWidth(std::size_t column, int width);

  const std::vector<ListItem>& Items() const { return items_; }
  std::size_t Count() const { return items_.size(); }
  const ListItem& Item(std::size_t index) const { return items_[index]; }
  std::size_t Add(std::string caption, std::vector<std::string> subItems = {});
  void Delete(std::size_t index);
  // Deletes every selected row in one pass, keeping the order of the rest.
  void DeleteSelected();
  void Clear();

  bool Selected(std::size_t index) const { return items_[index].Selected; }
  // Fires OnSelectItem when the row's selection changes.
  void SetSelected(std::size_t index, bool selected);
  std::size_t SelCount() const;
  // Index of the first selected row, or -1.
  int FirstSelected() const;

  // A check box in front of every row.
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool checkboxes);
  bool Checked(std::size_t index) const { return items_[index].Checked; }
  void SetChecked(std::size_t index, bool checked);
  // A user ticking or unticking a row: fires OnItemChecked.
  void UserToggleCheck(std::size_t index);

  // Scrolls the row into view.
  void MakeVisible(std::size_t index) { ScrollRequested.Emit(index); }

  // Stable sort with a "less" comparison on rows.
  void Sort(const std::function<bool(const ListItem&, const ListItem&)>& less);

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

  // A user's click on a column header.
  void UserColumnClick(int column);
  std::function<void(int column)> OnColumnClick;
  Event OnSelectItem;
  Event OnItemChecked;

  Signal<std::size_t, std::size_t> RowsInserted;  // first, count
  Signal<std::size_t, std::size_t> RowsRemoved;   // first, count
  Signal<std::size_t> RowChanged;                 // a row's texts or selection changed
  Signal<> Reset;                                 // anything may have changed
  Signal<std::size_t> ScrollRequested;

 private:
  void RowsReset();
  void RowUpdated(std::size_t index);
  std::vector<ListColumn> columns_;
  std::vector<ListItem> items_;
  bool checkboxes_ = false;
  int updateDepth_ = 0;
  bool resetPending_ = false;
};

}  // namespace quarvel::ui
