#pragma once
// Runs the program's timer components on QTimers: a timer ticks while it is enabled, and a
// change of its interval or enabled state restarts it, as the program's handlers expect.

#include <cstddef>
#include <map>
#include <memory>

class QTimer;

namespace quarvel::ui {
class Timer;
}

namespace quarvel::platform {

class TimerDriver {
 public:
  TimerDriver();
  ~TimerDriver();
  TimerDriver(const TimerDriver&) = delete;
  TimerDriver& operator=(const TimerDriver&) = delete;

  void Attach(ui::Timer& timer);
  void Detach(ui::Timer& timer);

 private:
  struct Entry {
    std::unique_ptr<QTimer> Clock;
    std::size_t ChangedId = 0;
  };
  static void Follow(ui::Timer& timer, QTimer& clock);
  std::map<ui::Timer*, Entry> timers_;
};

}  // namespace quarvel::platform
