#include "platform/event_loop.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/handler_guard.h"

namespace quarvel::platform {

namespace {

// Qt's event queue orders a posted task after everything the posting thread did before, but
// with locks inside Qt, which a thread checker that instruments only our code cannot see. The
// hand-over lock makes that order visible: a task is posted while the lock is held, and the
// loop takes the lock before it touches the task, to run it or to drop it unrun.
std::mutex& HandOverLock() {
  static std::mutex lock;
  return lock;
}

class THandedOverTask {
 public:
  explicit THandedOverTask(std::function<void()> task) : task_(std::move(task)) {}
  THandedOverTask(THandedOverTask&& other) noexcept
      : task_(std::move(other.task_)), held_(std::exchange(other.held_, false)) {}
  THandedOverTask& operator=(THandedOverTask&&) = delete;
  ~THandedOverTask() {
    if (held_) Received();
  }

  void operator()() {
    Received();
    RunGuarded(task_);
  }

 private:
  static void Received() { std::lock_guard lock(HandOverLock()); }

  std::function<void()> task_;
  // Moved-from copies (destroyed while the poster still holds the lock) have nothing to take.
  bool held_ = true;
};

}  // namespace

void PostToEventLoop(std::function<void()> task) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;  // no loop will ever run it
  THandedOverTask handedOver(std::move(task));
  std::lock_guard lock(HandOverLock());
  QMetaObject::invokeMethod(application, std::move(handedOver), Qt::QueuedConnection);
}

unsigned MachineThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace quarvel::platform
