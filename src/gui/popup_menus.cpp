/*
 * Builds menus owned by their view, whose actions carry object names but no text, and opens them
 * at the requested point.
 */
#include "gui/popup_menus.h"

#include <QAbstractScrollArea>
#include <QAction>

namespace quarvel::gui {

QMenu* AddPopupMenu(QWidget& owner, const char* name, std::initializer_list<const char*> items) {
  auto* menu = new QMenu(&owner);
  menu->setObjectName(name);
  for (const char* item : items) {
    auto* action = new QAction(menu);
    action->setObjectName(item);
    menu->addAction(action);
  }
  return menu;
}

// A scroll area reports the request in the coordinates of its viewport.
void PopUpOnRequest(QAbstractScrollArea& area, QMenu& menu) {
  // The signal needs the area's context menu policy to be Qt::CustomContextMenu. Destroying either
  // object ends the connection.
  QObject::connect(&area, &QWidget::customContextMenuRequested, &menu,
                   [&area, &menu](const QPoint& at) {
                     menu.popup(area.viewport()->mapToGlobal(at));
                   });
}

}  // namespace quarvel::gui
