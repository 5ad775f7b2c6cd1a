#pragma once
// The data root and its tidying at start-up.

#include <string>

namespace quarvel::ui {
class Services;
}

namespace quarvel::output {

// The data root, ending in "/": $QUARVEL_DATA_ROOT when set, else $HOME/Quarvel/数据/.
std::string DefaultRootDataFolder();

// Removes the empty folders directly under root, except those holding "extraction.txt" and
// those a run holds (TRunFolderLock);
// files, folders with content and failures are left alone. Pending messages are processed
// after each entry so that the window stays responsive over a large root.
void RemoveEmptyDataFolders(const std::string& root, ui::Services& services);

}  // namespace quarvel::output
