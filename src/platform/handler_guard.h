#pragma once
// The one place where an exception escaping a user-interface event handler (a click, a key, a
// timer) is stopped: the program goes on and the error is written to the diagnostic output.

#include <functional>

namespace quarvel::platform {

void RunGuarded(const std::function<void()>& handler);

}  // namespace quarvel::platform
