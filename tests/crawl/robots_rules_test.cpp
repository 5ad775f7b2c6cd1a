#include <gtest/gtest.h>

#include <string>

#include "crawl/robots_rules.h"

namespace quarvel::crawl {
namespace {

// Mixes CRLF and LF, lets two agents share one group and puts a comment behind a rule, so each
// parse also exercises these.
constexpr const char* Robots =
    "# a comment\r\n"
    "User-agent: Quarvel\n"
    "User-agent: OtherBot\n"
    "Disallow: /private/   # ours\n"
    "Allow: /private/open.html\n"
    "Disallow: /*.pdf$\n"
    "Crawl-delay: 1.5\n"
    "\n"
    "User-agent: *\n"
    "Disallow: /\n"
    "Allow: /public/\n"
    "Crawl-delay: 2\n";

// The name is found inside a longer agent string and regardless of case. A delay of 1.5 seconds
// becomes 1500 ms.
TEST(RobotsRules, TheGroupOfTheAgentElseTheGroupOfEveryone) {
  const TRobotsRules mine = ParseRobots(Robots, "Mozilla/5.0 (compatible; quarvel/1.0)");
  EXPECT_EQ(mine.CrawlDelayMs, 1500);
  const TRobotsRules anyone = ParseRobots(Robots, "Mozilla/3.0 (compatible)");
  EXPECT_EQ(anyone.CrawlDelayMs, 2000);
  EXPECT_FALSE(anyone.Allows("/index.html"));
  EXPECT_TRUE(anyone.Allows("/public/a.html"));
}

TEST(RobotsRules, TheLongestMatchDecidesWithItsPatterns) {
  const TRobotsRules rules = ParseRobots(Robots, "Quarvel");
  struct Case {
    const char* path;
    bool allowed;
  };
  const Case cases[] = {
      {"/", true},
      {"/index.html", true},
      {"/private/", false},
      {"/private/x.html?a=1", false},
      {"/private/open.html", true},  // the longer Allow wins
      {"/docs/a.pdf", false},
      {"/docs/a.pdf?x", true},  // "$" ties the pattern to the end
      {"/privatex", true},
  };
  for (const Case& c : cases) EXPECT_EQ(rules.Allows(c.path), c.allowed) << c.path;
}

TEST(RobotsRules, NothingOrAnEmptyDisallowAllowsEverything) {
  EXPECT_TRUE(ParseRobots("", "Quarvel").Allows("/x"));
  EXPECT_TRUE(ParseRobots("User-agent: *\nDisallow:\n", "Quarvel").Allows("/x"));
  EXPECT_TRUE(ParseRobots("<html>not a robots file</html>", "Quarvel").Allows("/x"));
  // A delay that isn't a number counts as none.
  EXPECT_EQ(ParseRobots("User-agent: *\nCrawl-delay: soon\n", "Quarvel").CrawlDelayMs, 0);
}

// A delay of hours would hold a host's pages (and a stop of the run) that long.
TEST(RobotsRules, ACrawlDelayAboveAMinuteCountsAsAMinute) {
  struct Case {
    const char* seconds;
    int ms;
  };
  for (const Case& c : {Case{"59.5", 59500}, Case{"60", 60000}, Case{"61", 60000},
                        Case{"100000", 60000}, Case{"1e300", 60000}}) {
    EXPECT_EQ(ParseRobots(std::string("User-agent: *\nCrawl-delay: ") + c.seconds, "Q").CrawlDelayMs,
              c.ms)
        << c.seconds;
  }
}

}  // namespace
}  // namespace quarvel::crawl
