#pragma once
// Qt item models over the pure list components: the view reads the component's rows, so a
// list of 25,000 e-mail rows costs no widget item per row. Rows appended in one turn of the
// event loop reach the views as one insertion.

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QTimer>
#include <cstddef>
#include <string>
#include <vector>

#include "ui/lists.h"

namespace quarvel::gui {

class ListViewModel : public QAbstractTableModel {
 public:
  ListViewModel(ui::ListView& list, QObject* parent);
  ~ListViewModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The check box of a row (first column) when the list shows check boxes.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Hands the appended rows that still wait to the views now.
  void Flush();
  // While quiet, selection changes of single rows are not announced (the view made them).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // The model is telling the views about inserted, removed or reset rows: selection changes
  // reported meanwhile are the views' bookkeeping, not the user's.
  bool Busy() const { return busy_; }

  // Called after a row's selection changed in code, and after a reset.
  std::function<void(std::size_t row)> RowSelectionChanged;
  std::function<void()> WasReset;

 private:
  void RowsAppended(std::size_t first, std::size_t count);
  void RowsRemoved(std::size_t first, std::size_t count);
  void RowChanged(std::size_t row);
  void ResetRows();
  void ColumnsChanged();

  ui::ListView* list_;
  std::vector<std::size_t> connections_;
  std::size_t destroyingId_ = 0;
  int shownRows_ = 0;
  int shownColumns_ = 0;
  int pendingRows_ = 0;
  bool quiet_ = false;
  bool busy_ = false;
  QTimer flushTimer_;
};

// Over a ListBox or CheckListBox (check boxes for the latter). Item changes within one turn of
// the event loop reach the views as one reload, so a long failed-site list stays cheap.
class ListBoxModel : public QAbstractListModel {
 public:
  ListBoxModel(ui::ListBox& list, QObject* parent);
  ~ListBoxModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Hands waiting item changes to the views now.
  void Flush();
  // The views know other items than the component holds until the next Flush.
  bool Pending() const { return reloadTimer_.isActive(); }

  // Called after the component changed (items, selection or checks) and the views follow.
  std::function<void()> WasChanged;

 private:
  void Refresh();

  ui::ListBox* list_;
  ui::CheckListBox* checkList_;
  std::size_t itemsChangedId_ = 0;
  std::size_t changedId_ = 0;
  std::size_t destroyingId_ = 0;
  int shownRows_ = 0;
  QTimer reloadTimer_;
};

}  // namespace quarvel::gui
