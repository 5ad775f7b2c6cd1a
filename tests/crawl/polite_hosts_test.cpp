#include "crawl/polite_hosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ui/test_services.h"

namespace quarvel::crawl {
namespace {

using TAnswer = TPoliteHosts::TAnswer;

// Services that keep the timers attached to them: the tests fire them by hand.
class TTimerServices final : public ui::NullServices {
 public:
  void AttachTimer(ui::Timer& timer) override { Attached.push_back(&timer); }
  void DetachTimer(ui::Timer& timer) override { std::erase(Attached, &timer); }
  std::vector<ui::Timer*> Attached;
};

class PoliteHostsTest : public ::testing::Test {
 protected:
  // The robots.txt of url's host read with these rules.
  void Robots(const std::string& url, const std::string& text, int hostDelay = 0) {
    ASSERT_EQ(hosts.Ask(url, hostDelay), TAnswer::FetchRobots);
    hosts.RobotsRead(url, ParseRobots(text, "Quarvel"), hostDelay);
  }
  ui::Timer& OnlyTimer() {
    EXPECT_EQ(services.Attached.size(), 1u);
    return *services.Attached.front();
  }

  TTimerServices services;
  std::vector<std::string> cooled;
  TPoliteHosts hosts{services, [this](const std::string& url) { cooled.push_back(url); }};
};

TEST_F(PoliteHostsTest, EachHostFetchesItsRobotsOnceWhileItsUrlsWait) {
  EXPECT_EQ(hosts.Ask("http://a.test/1.htm", 0), TAnswer::FetchRobots);
  EXPECT_EQ(hosts.Ask("http://a.test/2.htm", 0), TAnswer::Wait);
  // Another port is another host.
  EXPECT_EQ(hosts.Ask("http://a.test:8080/1.htm", 0), TAnswer::FetchRobots);
  EXPECT_EQ(hosts.Ask("http://b.test/", 0), TAnswer::FetchRobots);
  hosts.RobotsRead("http://a.test/1.htm", {}, 0);
  EXPECT_EQ(hosts.Ask("http://a.test/2.htm", 0), TAnswer::Go);
  EXPECT_EQ(hosts.Ask("http://a.test/1.htm", 0), TAnswer::Go);
  EXPECT_EQ(hosts.Ask("http://b.test/x.htm", 0), TAnswer::Wait);
  // Without any delay no host ever cools down.
  EXPECT_TRUE(services.Attached.empty());
}

TEST_F(PoliteHostsTest, TheRulesOfTheHostRefuseItsUrlsOnly) {
  Robots("http://a.test/", "User-agent: *\nDisallow: /private/\n");
  Robots("http://b.test/", "");
  struct Case {
    const char* url;
    TAnswer answer;
  };
  const Case cases[] = {
      {"http://a.test/private/x.htm", TAnswer::Refused},
      {"http://a.test/private/", TAnswer::Refused},
      {"http://a.test/public/x.htm#private/", TAnswer::Go},
      {"http://a.test", TAnswer::Go},
      {"http://b.test/private/x.htm", TAnswer::Go},
  };
  for (const Case& c : cases) EXPECT_EQ(hosts.Ask(c.url, 0), c.answer) << c.url;
}

TEST_F(PoliteHostsTest, ACoolingHostHoldsOneUrlUntilItsTimerFires) {
  Robots("http://a.test/", "", 500);
  ui::Timer& timer = OnlyTimer();
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 500);
  EXPECT_EQ(hosts.Ask("http://a.test/1.htm", 500), TAnswer::Held);
  EXPECT_EQ(hosts.Ask("http://a.test/2.htm", 500), TAnswer::Wait);
  EXPECT_EQ(hosts.Waiting(), std::vector<std::string>{"http://a.test/1.htm"});

  timer.Tick();
  EXPECT_EQ(cooled, std::vector<std::string>{"http://a.test/1.htm"});
  EXPECT_FALSE(timer.Enabled());
  EXPECT_TRUE(hosts.Waiting().empty());
  // The cooled host serves its next URL at once, and cools again from it.
  EXPECT_EQ(hosts.Ask("http://a.test/2.htm", 500), TAnswer::Go);
  EXPECT_TRUE(timer.Enabled());
  // A timer that fires with nothing waiting only ends the cooling.
  timer.Tick();
  EXPECT_EQ(cooled.size(), 1u);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(PoliteHostsTest, TheLongerOfHostDelayAndCrawlDelayCountsFromTheLastRequest) {
  Robots("http://a.test/", "User-agent: *\nCrawl-delay: 2\n", 500);
  ui::Timer& timer = OnlyTimer();
  EXPECT_EQ(timer.Interval(), 2000);
  struct Case {
    int hostDelay;
    int interval;
  };
  for (const Case c : {Case{0, 2000}, Case{1999, 2000}, Case{3000, 3000}}) {
    timer.SetEnabled(false);
    hosts.StartCooling("http://a.test/x.htm", c.hostDelay);
    EXPECT_TRUE(timer.Enabled()) << c.hostDelay;
    EXPECT_EQ(timer.Interval(), c.interval) << c.hostDelay;
  }
  // A host without a delay of either kind never gets a timer.
  Robots("http://b.test/", "");
  hosts.StartCooling("http://b.test/x.htm", 0);
  EXPECT_EQ(services.Attached.size(), 1u);
}

TEST_F(PoliteHostsTest, TakenWaitsAreNotHandedOverWhenTheirHostsCool) {
  Robots("http://a.test/", "", 500);
  Robots("http://b.test/", "", 500);
  ASSERT_EQ(services.Attached.size(), 2u);
  EXPECT_EQ(hosts.Ask("http://a.test/1.htm", 500), TAnswer::Held);
  EXPECT_EQ(hosts.Ask("http://b.test/1.htm", 500), TAnswer::Held);
  std::vector<std::string> taken = hosts.TakeWaiting();
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<std::string>{"http://a.test/1.htm", "http://b.test/1.htm"}));
  EXPECT_TRUE(hosts.Waiting().empty());
  for (ui::Timer* timer : services.Attached) timer->Tick();
  EXPECT_TRUE(cooled.empty());
}

TEST_F(PoliteHostsTest, ClearingDetachesTheTimersAndForgetsTheRobots) {
  Robots("http://a.test/", "User-agent: *\nDisallow: /\n", 500);
  EXPECT_EQ(hosts.Ask("http://a.test/x.htm", 500), TAnswer::Refused);
  hosts.Clear();
  EXPECT_TRUE(services.Attached.empty());
  EXPECT_EQ(hosts.Ask("http://a.test/x.htm", 500), TAnswer::FetchRobots);
}

}  // namespace
}  // namespace quarvel::crawl
