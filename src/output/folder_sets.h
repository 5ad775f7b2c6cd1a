#pragma once
// A folder of files that belong together, such as an extraction log whose lists describe one
// moment of a run, replaced as one set: a crash leaves the whole old set or the whole new one.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "output/atomic_files.h"

namespace quarvel::output {

// The files of a folder ("<...>/name/") replaced as one set: they are written and flushed into
// a fresh folder beside it (".name.new/"), which then takes the folder's place in one step,
// exchanging the two names; the old set goes after. After a crash at any moment the folder
// holds the whole old set or the whole new set; where the file system cannot exchange names,
// the old folder is moved aside first (".name.old/"), so that for that moment the folder is
// missing instead. Every file of files is named inside folder, and nothing else of the old
// folder stays. A failure leaves the old folder as it was. progress as ReplaceTextFiles.
TWriteResult ReplaceFolderFiles(const std::string& folder, std::vector<TTextFileContent> files,
                                const std::function<void(std::size_t written)>& progress = {});

// Removes what a replacement of folder that a crash cut short left beside it.
void RemoveReplacementLeftovers(const std::string& folder);

}  // namespace quarvel::output
