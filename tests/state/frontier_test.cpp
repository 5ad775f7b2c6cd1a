#include "state/frontier.h"
#include "state/site_frontier.h"

#include <gtest/gtest.h>

namespace quarvel::state {
namespace {

TEST(Frontier, TheCountFollowsAppendsAndTakesButNotUncountedUrls) {
  TSiteFrontier f;
  EXPECT_TRUE(f.Append("http://h/a.htm"));
  EXPECT_TRUE(f.Append("http://h/b.htm"));
  f.PutFront("http://search/q");  // a contact query
  EXPECT_TRUE(f.AppendUncounted("http://h/c.htm"));
  EXPECT_FALSE(f.AppendUncounted("HTTP://H/C.HTM")) << "the queue holds it already";
  EXPECT_EQ(f.QueuedCount(), 2);
  EXPECT_EQ(f.Queue().ToVector(), (std::vector<std::string>{"http://search/q", "http://h/a.htm",
                                                            "http://h/b.htm", "http://h/c.htm"}));
  EXPECT_EQ(f.Seen().ToVector(), (std::vector<std::string>{"http://h/a.htm", "http://h/b.htm"}));

  for (int i = 0; i < 3; ++i) f.TakeNext();
  EXPECT_EQ(f.QueuedCount(), 0) << "never below 0";
  EXPECT_EQ(f.TakeNext(), "http://h/c.htm");
  f.AppendUncounted("http://h/d.htm");
  f.Recount();
  EXPECT_EQ(f.QueuedCount(), 1);
  EXPECT_TRUE(f.Knows("http://H/A.htm")) << "seen for the site though no longer waiting";
}

TEST(Frontier, LinksStopAtTheCapAndSitesAtTheirs) {
  TSiteFrontier f;
  for (long i = 0; i < MaxQueuedUrls; ++i) ASSERT_TRUE(f.Append("u" + std::to_string(i)));
  EXPECT_FALSE(f.Append("one more"));
  EXPECT_FALSE(f.Knows("one more"));
  EXPECT_TRUE(f.AppendUncounted("uncounted")) << "start lists and results are not capped";

  TFrontier run;
  for (long i = 0; i < MaxQueuedUrls; ++i) ASSERT_TRUE(run.AddSite("s" + std::to_string(i)));
  EXPECT_FALSE(run.AddSite("one more site"));
  EXPECT_TRUE(run.AddStartSite("a start site")) << "a URL file is read whole";
  EXPECT_FALSE(run.AddSite("S1")) << "listed already";
}

TEST(Frontier, TheOnePagePerSiteMoveMakesTheSitesTheQueue) {
  TFrontier f;
  TSiteFrontier site;
  site.Append("http://old/a.htm");
  f.AddSite("http://b/");
  f.AddSite("http://c/");
  site.ClearSite();
  site.ResetCount();
  site.StartWithSites("http://a/", f.TakeAllSites());
  EXPECT_TRUE(f.Sites().Empty());
  EXPECT_EQ(site.Queue().ToVector(), (std::vector<std::string>{"http://b/", "http://c/"}));
  EXPECT_EQ(site.Seen().ToVector(),
            (std::vector<std::string>{"http://a/", "http://b/", "http://c/"}));
  EXPECT_EQ(site.QueuedCount(), 2);

  f.KeepSites([](const std::string&) { return false; });
  f.AddSite("http://d/");
  f.AddSite("http://e/");
  f.KeepSites([](const std::string& site) { return site != "http://d/"; });
  EXPECT_EQ(f.TakeSite(), "http://e/");
}

// Two sites crawled side by side: what one queues, takes or has seen is not the other's.
TEST(Frontier, TwoSitesEachHaveTheirOwnQueueAndSeenList) {
  TSiteFrontier a;
  TSiteFrontier b;
  a.MarkSeen("http://a/");
  ASSERT_TRUE(a.Append("http://a/1.htm"));
  ASSERT_TRUE(a.Append("http://a/2.htm"));
  ASSERT_TRUE(b.Append("http://b/1.htm"));
  b.Restore({"http://b/", "http://b/1.htm", "http://b/x.htm"}, {"http://b/x.htm"});

  EXPECT_EQ(a.TakeNext(), "http://a/1.htm");
  EXPECT_EQ(a.Queue().ToVector(), std::vector<std::string>{"http://a/2.htm"});
  EXPECT_EQ(a.QueuedCount(), 1);
  EXPECT_EQ(a.Seen().ToVector(),
            (std::vector<std::string>{"http://a/", "http://a/1.htm", "http://a/2.htm"}));
  EXPECT_FALSE(a.Knows("http://b/x.htm"));

  EXPECT_EQ(b.Queue().ToVector(), std::vector<std::string>{"http://b/x.htm"});
  EXPECT_EQ(b.QueuedCount(), 1);
  EXPECT_TRUE(b.Knows("http://b/1.htm"));
  EXPECT_FALSE(b.Knows("http://a/2.htm"));

  a.ClearSite();
  EXPECT_TRUE(a.Queue().Empty());
  EXPECT_EQ(b.Seen().Count(), 3u) << "the end of one site leaves the other's lists alone";
}

}  // namespace
}  // namespace quarvel::state
