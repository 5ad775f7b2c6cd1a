#pragma once
// The local file name that stands for a URL: downloaded pages are stored under it in the run
// folder, and the queueing rules use it to notice pages already on disk.

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/page_context.h"

namespace quarvel::analysis {

// The name as the link rules define it. For a URL outside the current site it calls
// ConsiderExternalUrl, whose recording goes to out. It may hold a '/' (names of external or
// fragment URLs), so never open it directly: the run folder's files are named by SafeLocalName.
std::string LocalNameOf(const TPageContext& ctx, const std::string& url, TFindings& out);

// The safe form of a local name: every '/' and NUL becomes '_'; "." and ".." become empty.
std::string SafeLocalName(const std::string& name);
// SafeLocalName(name) is not empty.
bool HasSafeLocalName(std::string_view name);

}  // namespace quarvel::analysis
