// Applying the findings of a page to the run: what the analysis leaves to the run as it stands
// (the lists it holds, the caps, files in the run folder, "停止队列网站") and the counters.

#include "crawl/findings_applier.h"

#include <gtest/gtest.h>

#include "analysis/local_name.h"

namespace quarvel::crawl {
namespace {

using analysis::TAddress;
using analysis::TContactResult;
using analysis::TExternalUrl;
using analysis::TPageFindings;
using analysis::TSiteLink;

// Turns the four kinds of callbacks into one list of texts, so a test can check the order between
// kinds as well as what was reported.
class TRecorder final : public TFindingsObserver {
 public:
  void LinkQueued(const std::string& url) override { Events.push_back("queue " + url); }
  void SiteAdded(const std::string& url) override { Events.push_back("site " + url); }
  void UrlSaved(const std::string& url) override { Events.push_back("saved " + url); }
  void AddressAccepted(const std::string& address, const std::string& page,
                       const std::string& title) override {
    Events.push_back("email " + address + " " + page + " [" + title + "]");
  }
  std::vector<std::string> Events;
};

class FindingsApplier : public ::testing::Test {
 protected:
  FindingsApplier() { state.OnStartSource = true; }
  void Change(const std::function<void(state::ExtractionSettings&)>& change) {
    state::ExtractionSettings settings = *state.Settings;
    change(settings);
    state.Settings = std::make_shared<const state::ExtractionSettings>(std::move(settings));
  }
  void Apply(analysis::TFindings items, std::string title = {}) {
    TPageFindings findings;
    findings.Items = std::move(items);
    findings.Title = std::move(title);
    applier.Apply("http://site.test/page.htm", findings, pending, state.SiteFrontier);
  }
  static TSiteLink Link(const std::string& url) { return TSiteLink{"name" + url.substr(7), url, {}}; }

  state::CrawlState state;
  state::TSitePending pending;
  TRecorder recorder;
  TFindingsApplier applier{state, recorder};
};

TEST_F(FindingsApplier, ALinkIsQueuedOnceAndCounted) {
  Apply({Link("http://site.test/a.htm"), Link("http://site.test/b.htm"),
         Link("http://SITE.test/a.htm")});
  EXPECT_EQ(recorder.Events, (std::vector<std::string>{"queue http://site.test/a.htm",
                                                       "queue http://site.test/b.htm"}));
  EXPECT_EQ(state.SiteFrontier.QueuedCount(), 2);
  EXPECT_EQ(state.SiteFrontier.Seen().Count(), 2u);
}

TEST_F(FindingsApplier, AFileOfTheLinksNameInTheRunFolderCountsAsThePageOnDisk) {
  const TSiteLink link = Link("http://site.test/ba.htm");
  // The set holds names in the form they have on disk, so the link's name passes through
  // SafeLocalName first.
  state.RunFolderFiles.insert(analysis::SafeLocalName(link.LocalName));
  TSiteLink external = Link("http://site.test/c.htm");
  // With its own URL empty and the external part filled in, this link has nothing to queue and
  // tests the external recording alone. It borrows the name of the file on disk.
  external.Url.clear();
  external.External = TExternalUrl{"http://other.test/", ""};
  external.LocalName = link.LocalName;
  Apply({link, external});
  EXPECT_TRUE(recorder.Events.empty()) << "neither the link nor its external recording";
}

TEST_F(FindingsApplier, NothingIsQueuedAtTheCapOrWhileQueueingIsStopped) {
  for (long i = 0; i < state::MaxQueuedUrls; ++i) state.SiteFrontier.Append("u" + std::to_string(i));
  Apply({Link("http://site.test/a.htm")});
  EXPECT_FALSE(state.SiteFrontier.Knows("http://site.test/a.htm"));

  state.SiteFrontier.ClearSite();
  state.SiteFrontier.ResetCount();
  state.StopQueueing = true;
  Apply({Link("http://site.test/b.htm")});
  state.FromURLFile = true;
  Change([](state::ExtractionSettings& s) { s.FollowExternalURL = true; });
  // A URL-file run that follows external sites still queues.
  Apply({Link("http://site.test/c.htm")});
  EXPECT_EQ(state.SiteFrontier.Queue().ToVector(), std::vector<std::string>{"http://site.test/c.htm"});
}

TEST_F(FindingsApplier, ExternalSitesAndCollectedUrlsAreKeptOnceAndCounted) {
  Apply({TExternalUrl{"http://shop.test/", "http://shop.test/a.htm"},
         TExternalUrl{"http://shop.test/", "http://SHOP.test/a.htm"},
         TExternalUrl{"", "http://news.test/"}});
  EXPECT_EQ(recorder.Events,
            (std::vector<std::string>{"saved http://shop.test/", "site http://shop.test/a.htm",
                                      "site http://news.test/"}));
  EXPECT_EQ(state.SavedUrlCount, 1);
  EXPECT_EQ(state.ExternalUrlCount, 2);
  EXPECT_EQ(pending.PendingURLs.ToVector(),
            std::vector<std::string>{"http://shop.test/"});

  state.StopQueueing = true;
  Apply({TExternalUrl{"http://more.test/", "http://more.test/"}});
  EXPECT_EQ(state.Frontier.Sites().Count(), 2u) << "no more sites once queueing stopped";
  EXPECT_EQ(state.SavedUrlCount, 2) << "collecting goes on";
}

TEST_F(FindingsApplier, ExternalSitesStopAtTheirCap) {
  for (long i = 0; i < state::MaxQueuedUrls; ++i) state.Frontier.AddSite("s" + std::to_string(i));
  Apply({TExternalUrl{"", "http://one-more.test/"}});
  // The size shows that nothing was added; the check after it shows that the new site did not take
  // the place of another.
  EXPECT_EQ(state.Frontier.Sites().Count(), static_cast<std::size_t>(state::MaxQueuedUrls));
  EXPECT_FALSE(state.Frontier.Sites().Contains("http://one-more.test/"));
}

TEST_F(FindingsApplier, OnePagePerSiteRunsPastTheStartQueueExternalSitesDirectly) {
  Change([](state::ExtractionSettings& s) { s.ProcessOnlyFirstHTMLPage = true; });
  state.OnStartSource = false;
  Apply({TExternalUrl{"", "http://site2.test/"}, TExternalUrl{"", "http://site2.test/"}});
  EXPECT_EQ(state.SiteFrontier.Queue().ToVector(), std::vector<std::string>{"http://site2.test/"});
  EXPECT_EQ(state.SiteFrontier.Seen().Count(), 1u);
  EXPECT_TRUE(state.Frontier.Sites().Empty());
}

TEST_F(FindingsApplier, AtMostFiveContactResultsAreQueuedUncounted) {
  state.SiteFrontier.AppendUncounted("http://www.shop.test/c2.htm");
  analysis::TFindings items;
  for (int i = 1; i <= 7; ++i) items.push_back(TContactResult{"http://www.shop.test/c" + std::to_string(i) + ".htm"});
  Apply(items);
  EXPECT_EQ(state.SiteFrontier.Queue().Count(), 6u) << "the one waiting already and five more";
  EXPECT_EQ(state.SiteFrontier.Queue().ToVector().back(), "http://www.shop.test/c6.htm");
  EXPECT_EQ(state.SiteFrontier.QueuedCount(), 0);
  EXPECT_TRUE(state.SiteFrontier.Seen().Empty());
}

TEST_F(FindingsApplier, AddressesAreKeptOnceWithTheirPageAndItsTitle) {
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  Apply({TAddress{"text@shop.test", false}, TAddress{"sales@shop.test", true},
         TAddress{"Sales@Shop.test", false}, TAddress{"info@shop.test", false}},
        "Shop");
  EXPECT_EQ(recorder.Events,
            (std::vector<std::string>{"email text@shop.test http://site.test/page.htm [Shop]",
                                      "email sales@shop.test http://site.test/page.htm [Shop]",
                                      "email info@shop.test http://site.test/page.htm [Shop]"}));
  EXPECT_EQ(state.EmailCount, 3);
  EXPECT_EQ(pending.PendingEmailSources.Count(), 3u);
}

}  // namespace
}  // namespace quarvel::crawl
