#pragma once
// Pop-up menus of a view: a QMenu whose actions are named after the form's menu items, so that
// the binder binds them like any other widget, shown where a list or editor asks for its
// context menu.

#include <QMenu>
#include <initializer_list>

class QAbstractScrollArea;

namespace quarvel::gui {

QMenu* AddPopupMenu(QWidget& owner, const char* name, std::initializer_list<const char*> items);
void PopUpOnRequest(QAbstractScrollArea& area, QMenu& menu);

}  // namespace quarvel::gui
