#pragma once
// One QApplication for the whole test program (the offscreen platform under ctest), and the
// windowed services that launch nothing.

#include <gtest/gtest.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/main_form.h"
#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "platform/qt_services.h"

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

// The windowed services, except that nothing is launched: what would be opened in the browser
// or the file manager is only recorded.
class RecordingQtServices : public platform::QtServices {
 public:
  using QtServices::QtServices;
  bool ShellOpen(const std::string& target) override {
    Opened.push_back(target);
    return true;
  }
  std::vector<std::string> Opened;
};

// The main window on the windowed services that launch nothing, with a data root of its own;
// with OwnProgramFolder the data root is the program folder too (for what a test writes there).
class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Of this process alone: test runs of other build folders may be going on beside it.
    root_ = std::filesystem::temp_directory_path() /
            (std::string("quarvel-gui-") + std::to_string(::getpid()) + "-" +
             test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    setenv("QUARVEL_DATA_ROOT", root_.c_str(), 1);
    if (OwnProgramFolder) {
      const char* home = std::getenv("QUARVEL_HOME");
      savedHome_ = home ? home : "";
      setenv("QUARVEL_HOME", root_.c_str(), 1);
    }
    RegisterViews(services_);
    main_ = std::make_unique<app::TMainForm>(services_);
    main_->FormCreate();
  }
  void TearDown() override {
    services_.ReleaseViews();
    main_.reset();
    if (OwnProgramFolder) setenv("QUARVEL_HOME", savedHome_.c_str(), 1);
    std::filesystem::remove_all(root_);
  }

  bool OwnProgramFolder = false;
  std::filesystem::path root_;
  base::MemorySettingsStore store_;
  RecordingQtServices services_{store_};
  std::unique_ptr<app::TMainForm> main_;

 private:
  std::string savedHome_;
};

// Registers the views and shows the form through its view, which it returns.
inline QWidget* ShowWithView(platform::QtServices& services, ui::Form& form) {
  RegisterViews(services);
  services.ShowForm(form);
  return services.ViewOf(form);
}

// A named child widget; a missing one throws, so that the test fails instead of crashing.
template <typename T>
T& Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(name);
  if (!child) throw std::runtime_error(std::string("no widget ") + name);
  return *child;
}

// Plays the user of every modal window that comes up while it lives: act gets each showing,
// from the event loop the window runs.
class ModalUser : public QObject {
 public:
  explicit ModalUser(std::function<void(QWidget&)> act) : act_(std::move(act)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ModalUser() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget && widget->isWindow() && widget->isModal()) {
      QPointer<QWidget> shown(widget);
      QTimer::singleShot(0, widget, [this, shown] {
        if (shown && shown->isVisible()) act_(*shown);
      });
    }
    return false;
  }

 private:
  std::function<void(QWidget&)> act_;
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
