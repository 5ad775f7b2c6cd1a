#pragma once
// "location.href" targets in scripts: a second pass over the rebuilt copy of a page, in which
// the tag scan has already replaced the links it took by names that are no URLs.

#include <string>

#include "analysis/findings.h"
#include "analysis/name_hash.h"
#include "analysis/site_context.h"

namespace quarvel::analysis {

// At most 10000 occurrences, each target at most 10001 characters, so a page without a closing
// quote cannot run away.
void ScanScriptRedirects(const TSiteContext& ctx, TNameTexts& names, const std::string& copy,
                         const std::string& pageFolder, const std::string& parentFolder,
                         TFindings& out);

}  // namespace quarvel::analysis
