#pragma once
// Dialogs of a fixed size: measured from their layout with the captions in, never smaller than
// before (so that they do not shrink between showings), and told to their form, which centres
// itself by that size.

class QWidget;

namespace quarvel::ui {
class Form;
}

namespace quarvel::gui {

void FitFixedSize(QWidget& dialog, ui::Form& form);

}  // namespace quarvel::gui
