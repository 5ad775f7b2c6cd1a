#pragma once
// What the analysis of a site's pages reads besides the pages themselves: the settings snapshot,
// the site's folders, where the run stands and the run's lists it needs, as copies. The engine
// builds it once per site and shares it, unchanged, with every page it hands over; nothing in it
// refers to the run as it goes on.

#include <bitset>
#include <string>
#include <string_view>

#include "state/extraction_settings.h"
#include "state/site_folders.h"
#include "state/url_list.h"

namespace quarvel::analysis {

class TSiteContext {
 public:
  TSiteContext(state::TSettingsSnapshot settings, state::TSiteFolders site);

  const state::ExtractionSettings& Settings() const { return *settings_; }
  const state::TSettingsSnapshot& Snapshot() const { return settings_; }
  const state::TSiteFolders& Site() const { return site_; }

  // Where the run stands: on its start site (or search results), and where its start list came
  // from.
  bool OnStartSource = false;
  bool FromSearchEngines = false;
  bool FromURLFile = false;
  // The search engines' own domains, "." + root domain each (results never lead back to them).
  state::UrlList SearchEngineDomains;
  // The picture extensions of the start-folder rule (".bmp.gif...").
  std::string ImageExtensions;
  // Result pages are read with the domain check on whatever the settings say.
  bool ForceDomainCheck = false;

  // The site's own host, lower case, without "http://", "www." and a trailing '/': a URL whose
  // host part starts with it (ignoring case) is of the site.
  const std::string& OwnHost() const { return ownHost_; }
  // Whether every byte of text, in lower case, occurs in the settings' BinaryFilesExtList (a text
  // that holds another cannot occur in it).
  bool HoldsOnlyBinaryListBytes(std::string_view text) const;

  // The same settings (the same snapshot, or equal ones), site, standing and lists.
  bool operator==(const TSiteContext& other) const;

 private:
  state::TSettingsSnapshot settings_;
  state::TSiteFolders site_;
  // Worked out of the settings and the site once, for every link of every page.
  std::string ownHost_;
  std::bitset<256> binaryListBytes_;
};

}  // namespace quarvel::analysis
