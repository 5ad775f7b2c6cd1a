#include "platform/timer_driver.h"

#include <QTimer>

#include "platform/handler_guard.h"
#include "ui/timer.h"

namespace quarvel::platform {

TimerDriver::TimerDriver() = default;

TimerDriver::~TimerDriver() {
  for (auto& [timer, entry] : timers_) timer->Changed.Disconnect(entry.ChangedId);
}

void TimerDriver::Attach(ui::Timer& timer) {
  Entry entry;
  entry.Clock = std::make_unique<QTimer>();
  QTimer* clock = entry.Clock.get();
  // Never before its interval (a coarse timer may fire 5 % early): the host delay of polite
  // crawling is a promise to the server.
  clock->setTimerType(Qt::PreciseTimer);
  QObject::connect(clock, &QTimer::timeout, [&timer] { RunGuarded([&timer] { timer.Tick(); }); });
  entry.ChangedId = timer.Changed.Connect([&timer, clock] { Follow(timer, *clock); });
  Follow(timer, *clock);
  timers_[&timer] = std::move(entry);
}

void TimerDriver::Detach(ui::Timer& timer) {
  const auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  timer.Changed.Disconnect(it->second.ChangedId);
  timers_.erase(it);
}

void TimerDriver::Follow(ui::Timer& timer, QTimer& clock) {
  if (!timer.IsEnabled()) {
    clock.stop();
    return;
  }
  if (clock.interval() != timer.Interval() || !clock.isActive()) clock.start(timer.Interval());
}

}  // namespace quarvel::platform
