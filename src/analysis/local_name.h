#pragma once
// The local file name that stands for a URL: downloaded pages are stored under it in the run
// folder, and the queueing rules use it to notice pages already on disk.

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/name_hash.h"
#include "analysis/site_context.h"

namespace quarvel::analysis {

// The name as the link rules define it. For a URL outside the current site it calls
// ConsiderExternalUrl, whose recording goes to out. It may hold a '/' (names of external or
// fragment URLs), so never open it directly: the run folder's files are named by SafeLocalName.
std::string LocalNameOf(const TSiteContext& ctx, TNameTexts& names, const std::string& url,
                        TFindings& out);

// What LocalNameOf takes the name of, in runs that do not name pages by the hash of the whole URL.
struct TNameText {
  std::string Text;
  // The flattened URL: not a ".class" file's name nor a "mailto:" or external URL in lower case.
  bool Flat = false;
  // Of a flattened URL: the length of the part of it that was flattened (after its host and
  // leading '.', '_' and '/'). A part of at most 64 characters gives a text of at most 70 (a
  // query folded in adds a '_', a missing extension ".html"), which is never cut or shortened.
  std::size_t Flattened = 0;
};
TNameText NameTextOf(const TSiteContext& ctx, const std::string& url, TFindings& out);
// The local name of a name text: the hash of all but its extension, then the extension.
std::string HashedName(std::string_view text, TNameTexts& names);

// The safe form of a local name: every '/' and NUL becomes '_'; "." and ".." become empty.
std::string SafeLocalName(const std::string& name);
// SafeLocalName(name) is not empty.
bool HasSafeLocalName(std::string_view name);

}  // namespace quarvel::analysis
