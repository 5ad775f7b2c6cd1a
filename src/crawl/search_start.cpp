// The start list of a search run: every keyword sent to every enabled engine of the search
// engine dialog as the list stands there now, saved or not.

#include "crawl/crawl_engine.h"
#include "settings/new_session_form.h"
#include "settings/search_engines_form.h"
#include "settings/search_queries.h"

namespace quarvel::crawl {

// The queries wait in the queue uncounted until the start list is put in place; the engines'
// own domains are kept so that their result pages never lead back to them. False when no
// query came of it.
bool TCrawlEngine::ExpandSearchURLs() {
  const settings::TSearchEnginesForm* dialog = form_.SearchEngines();
  const settings::TSearchQueries queries = settings::ExpandSearchURLs(
      dialog ? dialog->Engines() : std::vector<settings::TSearchEngine>{},
      state_.Settings->Search_Keyword);
  for (const std::string& url : queries.Urls) state_.Frontier.AppendUncounted(url);
  for (const std::string& domain : queries.EngineDomains) {
    state_.SearchEngineDomains.AddUnique(domain);
  }
  return !state_.Frontier.Queue().Empty();
}

}  // namespace quarvel::crawl
