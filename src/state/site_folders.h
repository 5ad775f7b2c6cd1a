#pragma once
// The current site: the folder of its start URL and its root ("http://host/"), as the link
// rules compare with them.

#include <string>

namespace quarvel::state {

struct TSiteFolders {
  std::string StartFolder;
  std::string SiteRoot;
  std::string SiteRootLower;

  bool operator==(const TSiteFolders&) const = default;
};

}  // namespace quarvel::state
