/*
 * Pins down the list of URLs that keeps its order and answers membership through an index that
 * ignores case. The tests change the list at both ends, by position and as a whole, and ask after
 * each change whether order and index still agree. Texts keep the spelling they were added with;
 * just the lookups fold case.
 */
#include "state/url_list.h"

#include <gtest/gtest.h>

namespace quarvel::state {
namespace {

TEST(UrlList, MembershipIgnoresTheCaseOfAToZOnly) {
  UrlList list;
  list.Add("http://Example.COM/Path/Page.HTML");
  EXPECT_TRUE(list.Contains("http://example.com/path/page.html"));
  EXPECT_TRUE(list.Contains("HTTP://EXAMPLE.COM/PATH/PAGE.HTML"));
  EXPECT_FALSE(list.Contains("http://example.com/path/page.htm"));
  EXPECT_EQ(list.IndexOf("HTTP://example.com/PATH/page.html"), 0);
  EXPECT_EQ(list.IndexOf("http://other/"), -1);

  // Bytes of 128 and more are not letters: a GBK pair differs from any other pair.
  UrlList hosts;
  // 0xC4 and 0xE4 lie 0x20 apart, as 'A' and 'a' do, so a fold that took them for Latin-1 letters
  // would mix up these two hosts.
  hosts.Add("http://\xC4\xE3.cn/");
  EXPECT_TRUE(hosts.Contains("HTTP://\xC4\xE3.CN/"));
  EXPECT_FALSE(hosts.Contains("http://\xE4\xE3.cn/"));
}

TEST(UrlList, AddUniqueRefusesATextThatDiffersOnlyInCase) {
  UrlList list;
  EXPECT_TRUE(list.AddUnique("http://a.com/x"));
  EXPECT_FALSE(list.AddUnique("HTTP://A.COM/X"));
  EXPECT_TRUE(list.AddUnique("http://a.com/y"));
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"http://a.com/x", "http://a.com/y"}));
}

TEST(UrlList, FrontInsertionAndTakingKeepOrderAndIndex) {
  UrlList queue;
  queue.Add("b");
  queue.Add("c");
  queue.InsertFront("a");
  EXPECT_EQ(queue.ToVector(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(queue.TakeFront(), "a");
  // Asked in the other case, so this fails if taking "a" left its folded key in the index.
  EXPECT_FALSE(queue.Contains("A"));
  EXPECT_TRUE(queue.Contains("B"));
  EXPECT_EQ(queue.Front(), "b");
  EXPECT_EQ(queue.Count(), 2u);
}

TEST(UrlList, DuplicatesStayMembersUntilTheLastCopyLeaves) {
  // Put-back URLs may repeat a queued one; the index counts copies.
  UrlList queue;
  queue.Add("http://a/1");
  queue.InsertFront("HTTP://A/1");
  // Removes the upper-case copy at the front. The index goes from 2 copies to 1, so the text is
  // still a member; the next take brings it to 0.
  queue.Delete(0);
  EXPECT_TRUE(queue.Contains("http://a/1"));
  queue.TakeFront();
  EXPECT_FALSE(queue.Contains("http://a/1"));
  EXPECT_TRUE(queue.Empty());
  queue.Delete(5);  // out of range: nothing happens
  EXPECT_TRUE(queue.Empty());
}

TEST(UrlList, AssignAndClearRebuildTheIndex) {
  UrlList list;
  list.Add("old");
  // Replaces the old entries instead of adding to them, and the new ones must be found in either
  // case.
  list.Assign({"One", "two"});
  EXPECT_FALSE(list.Contains("old"));
  EXPECT_TRUE(list.Contains("ONE"));
  list.Clear();
  EXPECT_FALSE(list.Contains("one"));
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace quarvel::state
