/*
 * Shows list components in Qt views without copying their rows: each model stores the row count
 * the views were last told and reads texts and check states from the component on demand.
 * Component events alter that count between Qt's begin and end calls. Added rows and list box item
 * changes wait for a zero-interval timer, while removals and resets go out at once. Ticks made in
 * a view travel the other way, through RunGuarded into the component. The component may die first;
 * its Destroying event then empties the model and nulls the pointer that the reading methods test.
 */
#include "gui/list_models.h"

#include "platform/handler_guard.h"

namespace quarvel::gui {

namespace {

QString ToQt(const std::string& text) {
  // The length is passed along, so a zero byte inside the text does not cut it short.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ListViewModel::ListViewModel(ui::ListView& list, QObject* parent)
    : QAbstractTableModel(parent), list_(&list) {
  // Rows already in the list are counted here; the events below report later changes.
  shownRows_ = static_cast<int>(list.Count());
  shownColumns_ = static_cast<int>(list.Columns().size());
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(0);
  QObject::connect(&flushTimer_, &QTimer::timeout, this, [this] { Flush(); });
  // The order matters: the destructor disconnects these ids by position, so a new connection must
  // be added in the same place in both.
  connections_ = {
      list.RowsInserted.Connect([this](std::size_t first, std::size_t count) {
        RowsAppended(first, count);
      }),
      list.RowsRemoved.Connect([this](std::size_t first, std::size_t count) {
        RowsRemoved(first, count);
      }),
      list.RowChanged.Connect([this](std::size_t row) { RowChanged(row); }),
      list.Reset.Connect([this] { ResetRows(); }),
      list.Changed.Connect([this] { ColumnsChanged(); }),
  };
  // A flush still waiting on the timer finds pendingRows_ at 0 afterwards and returns without
  // needing the list.
  destroyingId_ = list.Destroying.Connect([this] {
    beginResetModel();
    list_ = nullptr;
    shownRows_ = shownColumns_ = pendingRows_ = 0;
    endResetModel();
  });
}

ListViewModel::~ListViewModel() {
  // With the component gone there is nothing to disconnect from. While it lives, its events must
  // let go of the handlers, which capture this model.
  if (!list_) return;
  list_->RowsInserted.Disconnect(connections_[0]);
  list_->RowsRemoved.Disconnect(connections_[1]);
  list_->RowChanged.Disconnect(connections_[2]);
  list_->Reset.Disconnect(connections_[3]);
  list_->Changed.Disconnect(connections_[4]);
  list_->Destroying.Disconnect(destroyingId_);
}

int ListViewModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children, hence 0 for a valid parent. The told count is returned, not
  // list_->Count(), because Qt allows it to change only between a begin and an end call.
  return parent.isValid() ? 0 : shownRows_;
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownColumns_;
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
  // The component may already hold fewer rows than the views know of (a removal on its way).
  if (!list_ || !index.isValid() || static_cast<std::size_t>(index.row()) >= list_->Count()) {
    return {};
  }
  if (role == Qt::DisplayRole) {
    return ToQt(list_->Item(static_cast<std::size_t>(index.row()))
                    .Column(static_cast<std::size_t>(index.column())));
  }
  // An empty value for this role means no check box, so the other columns show none.
  if (role == Qt::CheckStateRole && index.column() == 0 && list_->Checkboxes()) {
    return list_->Checked(static_cast<std::size_t>(index.row())) ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::TextAlignmentRole &&
      static_cast<std::size_t>(index.column()) < list_->Columns().size()) {
    // AlignCenter already includes the vertical centring that the other two cases add.
    switch (list_->Columns()[static_cast<std::size_t>(index.column())].Alignment) {
      case ui::ListColumn::Align::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
      case ui::ListColumn::Align::Center: return int(Qt::AlignCenter);
      case ui::ListColumn::Align::Left: return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
  }
  return {};
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!list_ || orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      static_cast<std::size_t>(section) >= list_->Columns().size()) {
    // The base class answers the rest, such as row numbers counted from 1 for a vertical header.
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return ToQt(list_->Columns()[static_cast<std::size_t>(section)].Caption);
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !list_ || !list_->Checkboxes() || !index.isValid() ||
      static_cast<std::size_t>(index.row()) >= list_->Count()) {
    return false;
  }
  const auto row = static_cast<std::size_t>(index.row());
  // The component is only asked to toggle, so a value equal to the present state must not reach
  // it: writing Checked to a checked row would clear it.
  if (list_->Checked(row) != (value.toInt() == Qt::Checked)) {
    platform::RunGuarded([this, row] { list_->UserToggleCheck(row); });
  }
  return true;
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Without this flag the views do not let the user tick the box, and setData is not reached.
  if (list_ && list_->Checkboxes() && index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

void ListViewModel::Flush() {
  flushTimer_.stop();
  // With nothing waiting, the last row below would lie before the first, which Qt does not accept.
  if (pendingRows_ == 0) return;
  busy_ = true;
  // With 100 rows shown and 20 waiting this announces rows 100 to 119, and the count becomes 120.
  beginInsertRows({}, shownRows_, shownRows_ + pendingRows_ - 1);
  shownRows_ += pendingRows_;
  pendingRows_ = 0;
  endInsertRows();
  busy_ = false;
}

void ListViewModel::RowsAppended(std::size_t first, std::size_t count) {
  // Only rows that continue the known end can wait. With 100 shown and 20 waiting, first must be
  // 120; a first of 50 is an insertion in the middle and leads to a full reset.
  if (static_cast<int>(first) != shownRows_ + pendingRows_) {
    ResetRows();
    return;
  }
  pendingRows_ += static_cast<int>(count);
  if (!flushTimer_.isActive()) flushTimer_.start();
}

void ListViewModel::RowsRemoved(std::size_t first, std::size_t count) {
  // Waiting rows are announced first, since the removed range may include them and Qt must know
  // each row it is told to drop.
  Flush();
  if (count == 0) return;
  busy_ = true;
  beginRemoveRows({}, static_cast<int>(first), static_cast<int>(first + count) - 1);
  shownRows_ -= static_cast<int>(count);
  endRemoveRows();
  busy_ = false;
}

void ListViewModel::RowChanged(std::size_t row) {
  // A row that still waits needs no signal, as the views read it once it is inserted. While quiet,
  // the repaint signal is held back along with the callback.
  if (quiet_ || static_cast<int>(row) >= shownRows_) return;
  emit dataChanged(index(static_cast<int>(row), 0),
                   index(static_cast<int>(row), std::max(0, shownColumns_ - 1)));
  if (RowSelectionChanged) RowSelectionChanged(row);
}

void ListViewModel::ResetRows() {
  flushTimer_.stop();
  busy_ = true;
  beginResetModel();
  // Count() below already includes the waiting rows; keeping them would announce them twice.
  pendingRows_ = 0;
  shownRows_ = static_cast<int>(list_->Count());
  shownColumns_ = static_cast<int>(list_->Columns().size());
  endResetModel();
  busy_ = false;
  // Busy() is false again by the time this callback runs.
  if (WasReset) WasReset();
}

void ListViewModel::ColumnsChanged() {
  // A new number of columns changes the model's shape and needs a reset; otherwise only the
  // captions are announced as changed.
  if (static_cast<int>(list_->Columns().size()) != shownColumns_) {
    ResetRows();
  } else if (shownColumns_ > 0) {
    emit headerDataChanged(Qt::Horizontal, 0, shownColumns_ - 1);
  }
}

// The cast yields null for a plain ListBox, and a null checkList_ turns off the check box handling
// throughout this model.
ListBoxModel::ListBoxModel(ui::ListBox& list, QObject* parent)
    : QAbstractListModel(parent), list_(&list), checkList_(dynamic_cast<ui::CheckListBox*>(&list)) {
  shownRows_ = static_cast<int>(list.Count());
  reloadTimer_.setSingleShot(true);
  reloadTimer_.setInterval(0);
  QObject::connect(&reloadTimer_, &QTimer::timeout, this, [this] { Flush(); });
  itemsChangedId_ = list.ItemsChanged.Connect([this] {
    if (!reloadTimer_.isActive()) reloadTimer_.start();
  });
  changedId_ = list.Changed.Connect([this] { Refresh(); });
  destroyingId_ = list.Destroying.Connect([this] {
    // Stopping the timer also makes Pending() false, so nobody waits for a reload that cannot
    // come.
    reloadTimer_.stop();
    beginResetModel();
    list_ = nullptr;
    checkList_ = nullptr;
    shownRows_ = 0;
    endResetModel();
  });
}

ListBoxModel::~ListBoxModel() {
  if (!list_) return;
  list_->ItemsChanged.Disconnect(itemsChangedId_);
  list_->Changed.Disconnect(changedId_);
  list_->Destroying.Disconnect(destroyingId_);
}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  // Until the next Flush the views may ask for rows the component has already lost; these give an
  // empty value.
  if (!list_ || !index.isValid() || static_cast<std::size_t>(index.row()) >= list_->Count()) {
    return {};
  }
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::DisplayRole) return ToQt(list_->Items()[row]);
  if (role == Qt::CheckStateRole && checkList_) {
    return checkList_->Checked(row) ? Qt::Checked : Qt::Unchecked;
  }
  return {};
}

bool ListBoxModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !checkList_ || !index.isValid()) return false;
  const auto row = static_cast<std::size_t>(index.row());
  const bool checked = value.toInt() == Qt::Checked;
  // As in ListViewModel, only a real difference may toggle the row.
  if (checkList_->Checked(row) != checked) {
    platform::RunGuarded([this, row] { checkList_->UserToggle(row); });
  }
  return true;
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractListModel::flags(index);
  if (checkList_) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

// Does not ask whether changes are waiting: while the component lives, each call resets the views
// and calls WasChanged.
void ListBoxModel::Flush() {
  reloadTimer_.stop();
  if (!list_) return;
  beginResetModel();
  shownRows_ = static_cast<int>(list_->Count());
  endResetModel();
  if (WasChanged) WasChanged();
}

void ListBoxModel::Refresh() {
  if (Pending()) return;  // the reload follows and shows everything
  // Without rows there is no valid index to announce. Only the check state role is named, so texts
  // are not reported as changed.
  if (checkList_ && shownRows_ > 0) {
    emit dataChanged(index(0), index(shownRows_ - 1), {Qt::CheckStateRole});
  }
  if (WasChanged) WasChanged();
}

}  // namespace quarvel::gui
