#include "gui/main_window_view.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>

#include "gui/popup_menus.h"
#include "ui_main_window_view.h"

namespace quarvel::gui {

MainWindowView::MainWindowView(ui::Form& form) : ui_(std::make_unique<Ui::MainWindowView>()) {
  ui_->setupUi(this);
  // Permanent: a tool tip shown in the status bar must not hide the counters.
  statusBar()->addPermanentWidget(ui_->StatusStrip, 1);
  ui_->ResultSplitter->setStretchFactor(0, 3);
  ui_->ResultSplitter->setStretchFactor(1, 1);

  QMenu* listMenu =
      AddPopupMenu(*this, "PopupMenu_List", {"pmCopy", "pmDelete", "pmClear", "pmSelectAll",
                                             "pmInvertSelection", "pmLoadURLInBrowser"});
  QMenu* sitesMenu = AddPopupMenu(*this, "PopupMenu_InactiveSites", {"pmCopySelectedURL"});
  // Report rows as compact as the font allows.
  const int rowHeight = fontMetrics().height() + 6;
  for (QTableView* list : {ui_->ListView_MetaTag, ui_->ListView_Email, ui_->ListView_Fax,
                           ui_->ListView_Tel, ui_->ListView_MergedList}) {
    list->verticalHeader()->setMinimumSectionSize(rowHeight);
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    PopUpOnRequest(*list, *listMenu);
  }
  PopUpOnRequest(*ui_->ListBox_InactiveSites, *sitesMenu);

  binder_ = std::make_unique<Binder>(form, *this);
}

// The binder goes first, while every widget it follows still exists.
MainWindowView::~MainWindowView() { binder_.reset(); }

}  // namespace quarvel::gui
