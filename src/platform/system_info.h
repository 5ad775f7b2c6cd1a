#pragma once
// System facts both service implementations report the same way.

#include <cstdint>
#include <string>

namespace quarvel::platform {

// Milliseconds since boot (suspend included), wrapping at 2^32.
std::uint32_t BootTickCount();

// The program's folder ending in "/": $QUARVEL_HOME when set, else the executable's folder.
std::string ProgramFolder();

}  // namespace quarvel::platform
