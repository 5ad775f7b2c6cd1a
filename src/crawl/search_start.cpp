// The start list of a search run: every keyword sent to every enabled engine of the request
// (the search engine dialog's list as it stood when the run was confirmed, saved or not).

#include "crawl/crawl_engine.h"
#include "settings/search_queries.h"

namespace quarvel::crawl {

// The queries wait in the queue uncounted until the start list is put in place; the engines'
// own domains are kept so that their result pages never lead back to them. False when no
// query came of it.
bool TCrawlEngine::ExpandSearchURLs(const std::vector<settings::TSearchEngine>& engines) {
  const settings::TSearchQueries queries =
      settings::ExpandSearchURLs(engines, state_.Settings->Search_Keyword);
  for (const std::string& url : queries.Urls) Frontier().AppendUncounted(url);
  for (const std::string& domain : queries.EngineDomains) {
    state_.SearchEngineDomains.AddUnique(domain);
  }
  return !Frontier().Queue().Empty();
}

}  // namespace quarvel::crawl
