/*
 * Gives a dialog the largest of its hinted and form minimum sizes, width and height each on their
 * own, then stores it in the form.
 */
#include "gui/dialog_size.h"

#include <QWidget>

#include "ui/form.h"

namespace quarvel::gui {

void FitFixedSize(QWidget& dialog, ui::Form& form) {
  const QSize size = dialog.sizeHint()
                         .expandedTo(dialog.minimumSizeHint())
                         .expandedTo(QSize(form.MinWidth(), form.MinHeight()));
  dialog.setFixedSize(size);
  form.SetMinSize(size.width(), size.height());
  form.SetBounds(form.Left(), form.Top(), size.width(), size.height());
}

}  // namespace quarvel::gui
