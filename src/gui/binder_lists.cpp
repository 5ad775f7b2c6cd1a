// The binder's list, page, menu and action bindings.
#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include "gui/binder.h"
#include "gui/glyphs.h"
#include "gui/list_models.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/pages.h"

namespace quarvel::gui {

namespace {

// The explicit length keeps text with embedded zero bytes whole.
QString ToQt(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns null for a view with no column header, such as a plain QListView, so the caller must
// check.
QHeaderView* ColumnHeader(QAbstractItemView& view) {
  if (auto* table = qobject_cast<QTableView*>(&view)) return table->horizontalHeader();
  if (auto* tree = qobject_cast<QTreeView*>(&view)) return tree->header();
  return nullptr;
}

// The rows of `selected(row)` as few row ranges as possible.
template <typename Selected>
QItemSelection RowSelection(QAbstractItemModel& model, std::size_t rows, Selected selected) {
  QItemSelection selection;
  // A model without columns would give -1 here; column 0 is used instead.
  const int lastColumn = std::max(0, model.columnCount() - 1);
  std::size_t row = 0;
  while (row < rows) {
    if (!selected(row)) {
      ++row;
      continue;
    }
    // Each run of adjacent selected rows becomes one range. With rows 1, 2, 3 and 5 selected,
    // first is 1, the inner loop stops at 4 and the range is 1 to 3; row 5 then makes a range of
    // its own.
    const std::size_t first = row;
    while (row < rows && selected(row)) ++row;
    selection.select(model.index(static_cast<int>(first), 0),
                     model.index(static_cast<int>(row - 1), lastColumn));
  }
  return selection;
}

// A row split over several column ranges is visited once for each of them, so apply must give the
// same result when repeated.
template <typename Apply>
void ForEachRow(const QItemSelection& selection, Apply apply) {
  for (const QItemSelectionRange& range : selection) {
    for (int row = range.top(); row <= range.bottom(); ++row) apply(static_cast<std::size_t>(row));
  }
}

}  // namespace

void Binder::BindListView(QAbstractItemView& view, ui::ListView& list) {
  FollowCommon(view, list);
  auto* model = new ListViewModel(list, &view);
  view.setModel(model);
  // setModel gives the view a new selection model, so it is fetched only after that call.
  QItemSelectionModel* selection = view.selectionModel();

  // Copies the component's whole selection to the view. The smaller of the two row counts keeps
  // both list.Selected and model->index in range while the list and the model differ in length.
  const auto applySelection = [this, model, selection, &list] {
    Refreshing([model, selection, &list] {
      const QItemSelection rows = RowSelection(
          *model, std::min<std::size_t>(list.Count(), static_cast<std::size_t>(model->rowCount())),
          [&list](std::size_t row) { return list.Selected(row); });
      if (rows.isEmpty()) selection->clearSelection();
      else selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
  };
  // A model reset empties Qt's selection model, so the full selection is put back from the
  // component.
  model->WasReset = applySelection;
  // Updates one row and leaves the selection of the others as it is, without scanning the list.
  model->RowSelectionChanged = [this, model, selection, &list](std::size_t row) {
    Refreshing([model, selection, &list, row] {
      const QModelIndex index = model->index(static_cast<int>(row), 0);
      selection->select(index, (list.Selected(row) ? QItemSelectionModel::Select
                                                   : QItemSelectionModel::Deselect) |
                                   QItemSelectionModel::Rows);
    });
  };
  connect(selection, &QItemSelectionModel::selectionChanged, this,
          [this, model, &list](const QItemSelection& selected, const QItemSelection& deselected) {
            if (refreshing_ || model->Busy()) return;
            // Both loops must stay between the two SetQuiet calls; an early return added here
            // would leave the model quiet. Deselected rows go first: moving from row 2 to row 5
            // clears 2, then sets 5, so the component does not hold both in between.
            model->SetQuiet(true);
            ForEachRow(deselected, [&list](std::size_t row) { list.SetSelected(row, false); });
            ForEachRow(selected, [&list](std::size_t row) { list.SetSelected(row, true); });
            model->SetQuiet(false);
          });
  applySelection();
  Observe(list, list.ScrollRequested, [model, &view](std::size_t row) {
    // Flush must come before the index is made, since a row the model does not hold yet has no
    // valid index to scroll to.
    model->Flush();
    view.scrollTo(model->index(static_cast<int>(row), 0));
  });

  QHeaderView* header = ColumnHeader(view);
  if (!header) return;
  header->setSectionsClickable(true);
  // Sections already at the component's width are skipped, so an unrelated change causes no
  // resize. The first run happens before sectionResized is connected below, so the initial widths
  // are not reported back.
  Follow(list, [header, &list] {
    for (std::size_t i = 0; i < list.Columns().size(); ++i) {
      const int section = static_cast<int>(i);
      if (header->sectionSize(section) != list.Columns()[i].Width) {
        header->resizeSection(section, list.Columns()[i].Width);
      }
    }
  });
  connect(header, &QHeaderView::sectionClicked, this, [this, &list](int column) {
    FromUser([&list, column] { list.UserColumnClick(column); });
  });
  connect(header, &QHeaderView::sectionResized, this, [this, &list](int column, int, int width) {
    if (refreshing_) return;
    // The new width is stored with forwarding off, so header signals raised by the component's
    // reaction do not come back through this handler.
    Refreshing([&list, column, width] { list.SetColumnWidth(static_cast<std::size_t>(column), width); });
  });
}

void Binder::BindListBox(QAbstractItemView& view, ui::ListBox& list) {
  FollowCommon(view, list);
  auto* model = new ListBoxModel(list, &view);
  view.setModel(model);
  QItemSelectionModel* selection = view.selectionModel();
  const auto applySelection = [this, model, selection, &view, &list] {
    Refreshing([model, selection, &view, &list] {
      // The mode is set on each refresh, so the view keeps up when MultiSelect changes after
      // binding.
      view.setSelectionMode(list.MultiSelect() ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
      const QItemSelection rows = RowSelection(
          *model, static_cast<std::size_t>(model->rowCount()),
          [&list](std::size_t row) { return list.Selected(row); });
      if (rows.isEmpty()) selection->clearSelection();
      else selection->select(rows, QItemSelectionModel::ClearAndSelect);
      // NoUpdate moves the current row without touching the selection: with rows 1 and 3 selected
      // and ItemIndex 3, both stay selected. An index of -1 leaves the view's current row alone.
      if (list.ItemIndex() >= 0) {
        selection->setCurrentIndex(model->index(list.ItemIndex()), QItemSelectionModel::NoUpdate);
      }
    });
  };
  model->WasChanged = applySelection;
  applySelection();
  connect(selection, &QItemSelectionModel::selectionChanged, this,
          [this, &list](const QItemSelection& selected, const QItemSelection& deselected) {
            if (refreshing_) return;
            Refreshing([&] {
              if (list.MultiSelect()) {
                ForEachRow(deselected, [&list](std::size_t row) { list.SetSelected(row, false); });
                ForEachRow(selected, [&list](std::size_t row) { list.SetSelected(row, true); });
              } else if (!selected.isEmpty()) {
                // In single selection one call is enough and the deselected rows are not needed:
                // going from row 1 to row 4 just sets index 4. An empty selection becomes -1.
                list.SetItemIndex(selected.front().top());
              } else {
                list.SetItemIndex(-1);
              }
            });
          });
  // clicked arrives after the selection has changed, so UserClick finds the new selection in the
  // component. A click on the row already selected reaches it only this way.
  connect(&view, &QAbstractItemView::clicked, this, [this, &list](const QModelIndex& index) {
    FromUser([&list, index] { list.UserClick(index.row()); });
  });
}

void Binder::BindPageControl(QWidget& widget, ui::PageControl& pages) {
  FollowCommon(widget, pages);
  auto* tabs = qobject_cast<QTabWidget*>(&widget);
  if (!tabs) return;
  // The tab of each sheet is the page widget of the sheet's name.
  auto tabOf = [tabs](const ui::TabSheet& sheet) {
    QWidget* page = tabs->findChild<QWidget*>(ToQt(sheet.Name()));
    // A sheet without a page widget gives -1, and the refresh skips it.
    return page ? tabs->indexOf(page) : -1;
  };
  const auto refresh = [tabs, tabOf, &pages] {
    for (ui::TabSheet* sheet : pages.Pages()) {
      const int tab = tabOf(*sheet);
      if (tab < 0) continue;
      tabs->setTabText(tab, ToQt(sheet->Caption()));
      tabs->setTabVisible(tab, sheet->TabVisible());
    }
    // The active page is set last because hiding the current tab makes Qt move to another one.
    if (pages.ActivePage()) {
      const int tab = tabOf(*pages.ActivePage());
      if (tab >= 0) tabs->setCurrentIndex(tab);
    }
  };
  Follow(pages, [this, refresh] { Refreshing(refresh); });
  // A change of one sheet refreshes the tabs of all of them, through the same function as the page
  // control's own change.
  for (ui::TabSheet* sheet : pages.Pages()) {
    Observe(*sheet, sheet->Changed, [this, refresh] { Refreshing(refresh); });
  }
  connect(tabs, &QTabWidget::currentChanged, this, [this, tabOf, &pages](int tab) {
    for (ui::TabSheet* sheet : pages.Pages()) {
      // Tab numbers and page indexes may differ, so the sheet is found by its widget: if tab 0
      // shows the sheet with PageIndex 2, UserSelect gets 2.
      if (tabOf(*sheet) != tab) continue;
      FromUser([&pages, sheet] { pages.UserSelect(sheet->PageIndex()); });
      return;
    }
  });
}

void Binder::BindAction(QAction& action, ui::Component& component) {
  if (auto* item = dynamic_cast<ui::MenuItem*>(&component)) {
    Follow(*item, [&action, item] {
      action.setText(ToQt(item->Caption()));
      action.setShortcut(QKeySequence(ToQt(item->ShortCut()), QKeySequence::PortableText));
      // A QAction shows a check mark only when checkable, so an item checked by code needs this
      // even without AutoCheck.
      action.setCheckable(item->AutoCheck() || item->Checked());
      action.setChecked(item->Checked());
      action.setEnabled(item->Enabled());
      action.setVisible(item->Visible());
      action.setToolTip(ToQt(item->Hint().empty() ? item->Caption() : item->Hint()));
    });
    connect(&action, &QAction::triggered, this, [this, &action, item] {
      FromUser([&action, item] {
        // The item toggles its own check mark; undo Qt's toggle first.
        {
          // Blocking keeps the correction from emitting toggled. For an unchecked item, Qt has
          // already checked the action; this returns it to unchecked, and Click then decides the
          // final state.
          const QSignalBlocker block(&action);
          action.setChecked(item->Checked());
        }
        item->Click();
      });
    });
    return;
  }
  Follow(component, [&action, &component] {
    action.setText(ToQt(component.Caption()));
    action.setToolTip(ToQt(component.Hint().empty() ? component.Caption() : component.Hint()));
    action.setStatusTip(ToQt(component.Hint()));
    action.setEnabled(component.Enabled());
    action.setVisible(component.Visible());
    // With no glyph, the action keeps the icon it has.
    if (auto* button = dynamic_cast<ui::Button*>(&component); button && !button->Glyph().empty()) {
      action.setIcon(GlyphIcon(button->Glyph()));
    }
  });
  // Only a button gives the action something to run; for other components the action just mirrors
  // their state.
  if (auto* button = dynamic_cast<ui::Button*>(&component)) {
    connect(&action, &QAction::triggered, this, [this, button] {
      FromUser([button] { button->Click(); });
    });
  }
}

void Binder::BindMenu(QMenu& menu, ui::MenuItem& item) {
  Follow(item, [&menu, &item] {
    menu.setTitle(ToQt(item.Caption()));
    // State goes to the menu's action because showing the QMenu itself would open it as a popup.
    menu.menuAction()->setEnabled(item.Enabled());
    menu.menuAction()->setVisible(item.Visible());
  });
  // Opening a menu is the click on its top-level item: the program sets the items' states.
  connect(&menu, &QMenu::aboutToShow, this, [this, &item] { FromUser([&item] { item.Click(); }); });
}

}  // namespace quarvel::gui
