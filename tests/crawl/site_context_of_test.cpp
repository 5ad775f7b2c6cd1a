// The context a page job carries is the site as it was when the job was made: the run may move on
// to the next site (other folders, other lists, another standing) while the page is analysed.

#include "crawl/site_context_of.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_caches.h"
#include "analysis/url_routines.h"
#include "crawl/analysis_pool.h"

namespace quarvel::crawl {
namespace {

// The sites a search run's result page offers.
std::vector<std::string> SitesOf(const analysis::TPageFindings& findings) {
  std::vector<std::string> sites;
  analysis::ForEachFinding(findings.Items, [&](const analysis::TFinding& finding) {
    if (const auto* external = std::get_if<analysis::TExternalUrl>(&finding)) {
      sites.push_back(external->SiteUrl);
    }
  });
  return sites;
}

TEST(SiteContextOf, AJobReadsItsPageAsTheRunStoodWhenTheJobWasMade) {
  state::CrawlState run;
  state::ExtractionSettings settings;
  settings.FollowExternalURL = true;
  settings.DomainList.Add(".com");
  run.Settings = std::make_shared<const state::ExtractionSettings>(settings);
  state::TSiteFolders site = analysis::SiteFoldersOf("http://start.test/");
  run.OnStartSource = true;
  run.FromSearchEngines = true;
  run.SearchEngineDomains.AddUnique(".engine.com");

  TPageJob job;
  job.Site = SiteContextOf(run, site);
  job.Url = "http://www.engine.com/search?q=x";
  job.Bytes = "<p>www.found.com/ - 12k<br>http://www.engine.com/cache?x<p>";
  EXPECT_TRUE(DescribesRunState(*job.Site, run, site));

  // The run goes on to a site of its own before the page is read.
  run.SearchEngineDomains.Clear();
  run.FromSearchEngines = false;
  run.OnStartSource = false;
  site = analysis::SiteFoldersOf("http://www.found.com/");
  EXPECT_FALSE(DescribesRunState(*job.Site, run, site));

  analysis::TAnalysisCaches caches;
  EXPECT_EQ(SitesOf(AnalyseJob(job, caches)), std::vector<std::string>{"http://www.found.com/"})
      << "the engine's own result is still left out, and the page is still a result page";
  EXPECT_EQ(job.Site->Site().SiteRoot, "http://start.test/");
}

}  // namespace
}  // namespace quarvel::crawl
