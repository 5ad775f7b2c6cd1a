// AllURLList as the run keeps it: texts in their order and letter case, membership blind to the
// case of A to Z, and texts of any length.
#include "state/seen_urls.h"

#include <gtest/gtest.h>

namespace quarvel::state {
namespace {

using Urls = std::vector<std::string>;

TEST(SeenUrls, KeepsTheTextsInTheirOrderAndFindsThemBlindToCase) {
  TSeenUrls seen;
  EXPECT_TRUE(seen.Empty());
  const Urls urls = {"http://site.test/",          "http://site.test/a/b/c.htm",
                     "http://site.test/a/b/D.htm", "http://site.test/a/b/D.htm",
                     "http://site.test/a",         "",
                     "https://other.test/中文",     "http://site.test/a/b/c.htm?x=1"};
  for (const std::string& url : urls) seen.Add(url);
  EXPECT_EQ(seen.Count(), urls.size());
  EXPECT_EQ(seen.ToVector(), urls) << "duplicates and empty texts too, as they were added";
  EXPECT_TRUE(seen.Contains("HTTP://SITE.TEST/A/B/d.htm"));
  EXPECT_TRUE(seen.Contains("https://OTHER.test/中文"));
  EXPECT_TRUE(seen.Contains(""));
  EXPECT_FALSE(seen.Contains("http://site.test/a/b"));
  EXPECT_FALSE(seen.Contains("http://site.test/a/b/c.htm?x=2"));

  seen.Clear();
  EXPECT_TRUE(seen.Empty());
  EXPECT_TRUE(seen.ToVector().empty());
  EXPECT_FALSE(seen.Contains("http://site.test/"));
  seen.Assign({"http://b/", "http://a/"});
  EXPECT_EQ(seen.ToVector(), (Urls{"http://b/", "http://a/"})) << "nothing of before the clear";
}

TEST(SeenUrls, TextsOfEveryLengthComeBackWhole) {
  // Many short texts that fill several blocks, and texts longer than a block.
  Urls urls;
  for (int i = 0; i < 20000; ++i) {
    urls.push_back("http://site.test/" + std::to_string(i % 7) + "/p" + std::to_string(i) + ".htm");
    if (i % 5000 == 0) urls.push_back("http://site.test/" + std::string(70000 + i, 'x'));
  }
  TSeenUrls seen;
  seen.Assign(urls);
  EXPECT_EQ(seen.ToVector(), urls);
  for (const std::string& url : urls) ASSERT_TRUE(seen.Contains(url)) << url.substr(0, 40);
  EXPECT_FALSE(seen.Contains("http://site.test/0/p20000.htm"));
}

}  // namespace
}  // namespace quarvel::state
