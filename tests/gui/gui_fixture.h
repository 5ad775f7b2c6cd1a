#pragma once
// One QApplication for the whole test program (the offscreen platform under ctest).

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

namespace quarvel::gui::testing {

inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "quarvel_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// As the first member of a fixture: the application exists before any widget member.
struct ApplicationFirst {
  ApplicationFirst() { Application(); }
};

// Runs the event loop until done() holds or a generous time-out passes.
inline bool ProcessUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 10000) QApplication::processEvents();
  return done();
}

// The child widget of that name, which the test expects to exist.
template <typename T>
T* ChildWidget(QWidget& view, const char* name) {
  T* widget = view.findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

}  // namespace quarvel::gui::testing
