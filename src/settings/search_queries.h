#pragma once
// ExpandSearchURLs: the keywords of a search run become one query URL per enabled engine, all
// engines for the first keyword, then all for the second, and so on; and the engines' own
// domains, whose links the result pages never lead back to.

#include <string>
#include <vector>

#include "settings/engine_files.h"

namespace quarvel::settings {

struct TSearchQueries {
  std::vector<std::string> Urls;
  // "." + root domain of every listed engine, enabled or not, each once (case-blind).
  std::vector<std::string> EngineDomains;
};

// keywordLines: the lines of the keyword memo as typed. The first is taken untrimmed, the others
// trimmed, and empty ones after the first are skipped.
TSearchQueries ExpandSearchURLs(const std::vector<TSearchEngine>& engines,
                                const std::vector<std::string>& keywordLines);

// A keyword as it goes into a query URL: blanks become "+", and every byte outside the URL's
// unreserved characters (letters, digits, "-", ".", "_", "~") is percent-encoded, so that a
// UTF-8 keyword reaches the engine as its UTF-8 bytes.
std::string QueryKeyword(const std::string& keyword);

}  // namespace quarvel::settings
