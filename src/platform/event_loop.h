#pragma once
// Work handed to the event loop from any thread, and the threads the machine offers for work
// away from it.

#include <functional>

namespace quarvel::platform {

// Runs task on the thread of the application's event loop, after the events already waiting;
// an exception it throws ends in the handler guard.
void PostToEventLoop(std::function<void()> task);
// The machine's hardware threads (at least 1).
unsigned MachineThreads();

}  // namespace quarvel::platform
