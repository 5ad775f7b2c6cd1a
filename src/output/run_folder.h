#pragma once
// Preparing the run folder at the start of a run, before anything is written into it.

#include <string>

#include "state/crawl_state.h"

namespace quarvel::output {

// Takes the dialog's save-folder text as DownloadSession.SaveInFolder, creates it with every
// missing parent and makes it end in "/". Returns false when the folder still does not exist;
// the caller then shows RunFolderWarning and does not start the run. Paths keep their case:
// file names on this system are case-sensitive.
bool PrepareRunFolder(state::CrawlState& state, const std::string& saveFolderText);

// "无法创建文件夹:\r" followed by the folder.
std::string RunFolderWarning(const std::string& folder);

}  // namespace quarvel::output
