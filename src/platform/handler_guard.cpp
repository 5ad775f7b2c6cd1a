/*
 * Runs the handler and turns anything it throws into a Qt warning, with its text for
 * std::exception types.
 */
#include "platform/handler_guard.h"

#include <QtGlobal>
#include <exception>

namespace quarvel::platform {

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    qWarning("quarvel: event handler failed: %s", error.what());
  } catch (...) {
    qWarning("quarvel: event handler failed");
  }
}

}  // namespace quarvel::platform
