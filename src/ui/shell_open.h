#pragma once
// The shell's "open" of a folder, document or URL.

#include <string>

#include "ui/services.h"

namespace quarvel::ui {

// Asks the system to open file (a folder, document or URL) with its default handler. The target
// goes to the services as one argument, never through a command line; the services' answer is
// returned unchanged.
inline bool OpenWithShell(Services& services, const std::string& file) {
  return services.ShellOpen(file);
}

}  // namespace quarvel::ui
