#pragma once
// The views of the program's forms, by form name. A new form gets its view by a Designer .ui
// file whose widget objectNames are the form's component names, a small QWidget/QDialog class
// that loads it and makes a Binder, and one line in RegisterViews.

namespace quarvel::platform {
class QtServices;
}

namespace quarvel::gui {

void RegisterViews(platform::QtServices& services);

}  // namespace quarvel::gui
