#pragma once
// Preparing the run folder at the start of a run, before anything is written into it.

#include <string>
#include <unordered_set>

#include "state/crawl_state.h"

namespace quarvel::output {

// Takes the dialog's save-folder text as DownloadSession.SaveInFolder, creates it with every
// missing parent and makes it end in "/". Returns false when the folder still does not exist;
// the caller then shows RunFolderWarning and does not start the run. Paths keep their case:
// file names on this system are case-sensitive.
bool PrepareRunFolder(state::CrawlState& state, const std::string& saveFolderText);

// "无法创建文件夹:\r" followed by the folder.
std::string RunFolderWarning(const std::string& folder);

// Why nothing can be written into the folder (the system's reason), or empty when a file can be
// created and removed there. A run only starts in a folder it can write: otherwise every page
// and every address would be lost in silence.
std::string RunFolderWriteError(const std::string& folder);
// The names of the files in folder (nothing when it cannot be read).
std::unordered_set<std::string> FilesInFolder(const std::string& folder);

// "此文件夹正被另一个搜集使用:\r" followed by the folder: a run that goes on there holds it.
std::string RunFolderBusyWarning(const std::string& folder);

// "无法写入文件夹:\r" followed by the folder and the reason.
std::string RunFolderWriteWarning(const std::string& folder, const std::string& reason);

}  // namespace quarvel::output
