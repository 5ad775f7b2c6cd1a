#include "platform/event_loop.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <thread>

#include "platform/handler_guard.h"

namespace quarvel::platform {

void PostToEventLoop(std::function<void()> task) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [task = std::move(task)] { RunGuarded(task); },
      Qt::QueuedConnection);
}

unsigned MachineThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace quarvel::platform
