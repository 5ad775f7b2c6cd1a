#pragma once
// System facts both service implementations report the same way.

#include <cstdint>
#include <string>

#include "base/program_files.h"

namespace quarvel::platform {

// Milliseconds since boot (suspend included), wrapping at 2^32.
std::uint32_t BootTickCount();

// Where the program's files are: $QUARVEL_HOME when set (read and written there), else
// ProgramFoldersBeside(the executable's folder).
base::ProgramFolders ProgramFolders();
// For an executable in exeFolder: installed, with the share folder of its prefix beside it
// ("bin/../share/quarvel"), the program reads that folder and writes into the user's data folder
// ($XDG_DATA_HOME/quarvel/, by default ~/.local/share/quarvel/); otherwise it runs from its build
// folder and reads and writes exeFolder.
base::ProgramFolders ProgramFoldersBeside(const std::string& exeFolder);

}  // namespace quarvel::platform
