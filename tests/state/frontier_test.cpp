/*
 * Exercises the crawl's frontier: the queue of waiting URLs, the list of those seen for the
 * current site, the list of external sites and the count of queued URLs. The count is kept apart
 * from the queue's length, so the tests follow both through appends, takes and recounts. They also
 * reach the caps and walk through the move that turns the collected sites into the next queue.
 */
#include "state/frontier.h"

#include <gtest/gtest.h>

namespace quarvel::state {
namespace {

TEST(Frontier, TheCountFollowsAppendsAndTakesButNotUncountedUrls) {
  TFrontier f;
  EXPECT_TRUE(f.Append("http://h/a.htm"));
  EXPECT_TRUE(f.Append("http://h/b.htm"));
  f.PutFront("http://search/q");  // a contact query
  EXPECT_TRUE(f.AppendUncounted("http://h/c.htm"));
  EXPECT_FALSE(f.AppendUncounted("HTTP://H/C.HTM")) << "the queue holds it already";
  // Four URLs wait but two are counted: PutFront and AppendUncounted leave both the count and the
  // seen list alone.
  EXPECT_EQ(f.QueuedCount(), 2);
  EXPECT_EQ(f.Queue().ToVector(), (std::vector<std::string>{"http://search/q", "http://h/a.htm",
                                                            "http://h/b.htm", "http://h/c.htm"}));
  EXPECT_EQ(f.Seen().ToVector(), (std::vector<std::string>{"http://h/a.htm", "http://h/b.htm"}));

  // Takes the query, a.htm and b.htm. Three takes against a count of 2 would give -1, so the count
  // has to stop at 0.
  for (int i = 0; i < 3; ++i) f.TakeNext();
  EXPECT_EQ(f.QueuedCount(), 0) << "never below 0";
  EXPECT_EQ(f.TakeNext(), "http://h/c.htm");
  f.AppendUncounted("http://h/d.htm");
  // Sets the count from the queue itself, where d.htm is now the one entry.
  f.Recount();
  EXPECT_EQ(f.QueuedCount(), 1);
  EXPECT_TRUE(f.Knows("http://H/A.htm")) << "seen for the site though no longer waiting";
}

TEST(Frontier, LinksStopAtTheCapAndSitesAtTheirs) {
  TFrontier f;
  for (long i = 0; i < MaxQueuedUrls; ++i) ASSERT_TRUE(f.Append("u" + std::to_string(i)));
  EXPECT_FALSE(f.Append("one more"));
  // A refused link must not be marked as seen either.
  EXPECT_FALSE(f.Knows("one more"));
  EXPECT_TRUE(f.AppendUncounted("uncounted")) << "start lists and results are not capped";

  for (long i = 0; i < MaxQueuedUrls; ++i) ASSERT_TRUE(f.AddSite("s" + std::to_string(i)));
  EXPECT_FALSE(f.AddSite("one more site"));
  EXPECT_TRUE(f.AddStartSite("a start site")) << "a URL file is read whole";
  EXPECT_FALSE(f.AddSite("S1")) << "listed already";
}

TEST(Frontier, TheOnePagePerSiteMoveMakesTheSitesTheQueue) {
  TFrontier f;
  f.Append("http://old/a.htm");
  f.AddSite("http://b/");
  f.AddSite("http://c/");
  f.ClearSite();
  f.ResetCount();
  // The argument goes into the seen list ahead of the sites but not into the queue, so the count
  // is 2 and not 3.
  f.SitesBecomeQueue("http://a/");
  EXPECT_TRUE(f.Sites().Empty());
  EXPECT_EQ(f.Queue().ToVector(), (std::vector<std::string>{"http://b/", "http://c/"}));
  EXPECT_EQ(f.Seen().ToVector(),
            (std::vector<std::string>{"http://a/", "http://b/", "http://c/"}));
  EXPECT_EQ(f.QueuedCount(), 2);

  f.KeepSites([](const std::string&) { return false; });
  f.AddSite("http://d/");
  f.AddSite("http://e/");
  // Sites for which the predicate returns false are dropped, which leaves e as the first to take.
  f.KeepSites([](const std::string& site) { return site != "http://d/"; });
  EXPECT_EQ(f.TakeSite(), "http://e/");
}

}  // namespace
}  // namespace quarvel::state
