#pragma once
// The local file name that stands for a URL: downloaded pages are stored under it in the run
// folder, and the queueing rules use it to notice pages already on disk.

#include <string>

#include "analysis/analysis_context.h"

namespace quarvel::analysis {

// The name as the link rules define it. Not free of side effects: for a URL outside the current
// site it calls ConsiderExternalUrl. It may hold a '/' (names of external or fragment URLs), so
// never open it directly: use LocalFileOf.
std::string LocalNameOf(TAnalysisContext& ctx, const std::string& url);

// The one path under which the program stores, tests for or opens the download of url:
// DownloadSession.SaveInFolder + the local name made safe (no path separator, no NUL, never
// "." or ".."), so that no URL can make the program write outside the run folder. Empty when
// the local name is empty. Calls LocalNameOf (with its side effects) once.
std::string LocalFileOf(TAnalysisContext& ctx, const std::string& url);

// The safe form of a local name: every '/' and NUL becomes '_'; "." and ".." become empty.
std::string SafeLocalName(const std::string& name);

}  // namespace quarvel::analysis
