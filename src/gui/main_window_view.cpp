#include "gui/main_window_view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

#include "ui_main_window_view.h"

namespace quarvel::gui {

MainWindowView::MainWindowView(ui::Form& form) : ui_(std::make_unique<Ui::MainWindowView>()) {
  ui_->setupUi(this);
  // Permanent: a tool tip shown in the status bar must not hide the counters.
  statusBar()->addPermanentWidget(ui_->StatusStrip, 1);
  ui_->ResultSplitter->setStretchFactor(0, 3);
  ui_->ResultSplitter->setStretchFactor(1, 1);

  QMenu* listMenu = AddPopupMenu("PopupMenu_List", {"pmCopy", "pmDelete", "pmClear", "pmSelectAll",
                                                    "pmInvertSelection", "pmLoadURLInBrowser"});
  QMenu* sitesMenu = AddPopupMenu("PopupMenu_InactiveSites", {"pmCopySelectedURL"});
  const auto popUp = [](QAbstractItemView* view, QMenu* menu) {
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint& at) {
                       menu->popup(view->viewport()->mapToGlobal(at));
                     });
  };
  // Report rows as compact as the font allows.
  const int rowHeight = fontMetrics().height() + 6;
  for (QTableView* list : {ui_->ListView_MetaTag, ui_->ListView_Email, ui_->ListView_Fax,
                           ui_->ListView_Tel, ui_->ListView_MergedList}) {
    list->verticalHeader()->setMinimumSectionSize(rowHeight);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    popUp(list, listMenu);
  }
  popUp(ui_->ListBox_InactiveSites, sitesMenu);

  binder_ = std::make_unique<Binder>(form, *this);
}

// The binder goes first, while every widget it follows still exists.
MainWindowView::~MainWindowView() { binder_.reset(); }

QMenu* MainWindowView::AddPopupMenu(const char* name, std::initializer_list<const char*> items) {
  auto* menu = new QMenu(this);
  menu->setObjectName(name);
  for (const char* item : items) {
    auto* action = new QAction(menu);
    action->setObjectName(item);
    menu->addAction(action);
  }
  return menu;
}

}  // namespace quarvel::gui
