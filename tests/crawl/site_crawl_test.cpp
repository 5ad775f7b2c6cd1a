// The site as an object: two sites of one run side by side, each collecting its own batches
// and writing them to the run's data files at its own end.

#include "crawl/site_crawl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "output/run_folder.h"

namespace quarvel::crawl {
namespace {

namespace fs = std::filesystem;

class TLogSink : public output::TDataFileSink {
 public:
  std::uint32_t TickCount() override { return 1; }
  void PushWaitCursor() override {}
  void PopWaitCursor() override {}
  void AddUrlLogLine(const std::string& line) override { Log.push_back(line); }
  std::vector<std::string> Log;
};

class SiteCrawl : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("quarvel-site-crawl-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    ASSERT_TRUE(output::PrepareRunFolder(run, (root / "run").string()));
    folder = run.DownloadSession.SaveInFolder;
    Change([](state::ExtractionSettings& s) {
      s.ExtractEmail = true;
      s.ExtractExternalURL = true;
    });
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void Change(const std::function<void(state::ExtractionSettings&)>& change) {
    state::ExtractionSettings settings = *run.Settings;
    change(settings);
    run.Settings = std::make_shared<const state::ExtractionSettings>(std::move(settings));
  }
  static void Found(TSiteCrawl& site, const std::string& address) {
    site.Pending().PendingEmails.AddUnique(address);
  }
  std::string Read(const char* name) const {
    std::ifstream in(folder + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root;
  std::string folder;
  state::CrawlState run;
  TLogSink sink;
};

// Two sites crawled at once collect apart: an address both find is in each batch, and each
// site's end writes its own batch as one block, whatever the other has written meanwhile.
TEST_F(SiteCrawl, TwoSitesAtOnceEachWriteTheirOwnBatchAtTheirEnd) {
  TSiteCrawl a("http://a.example/", 0);
  TSiteCrawl b("http://b.example/", 0);
  Found(a, "one@a.example");
  Found(b, "one@b.example");
  Found(a, "both@x.example");
  Found(b, "both@x.example");
  b.Pending().PendingURLs.Add("http://elsewhere.example/");
  EXPECT_EQ(a.Pending().PendingEmails.ToVector(),
            (std::vector<std::string>{"one@a.example", "both@x.example"}));
  EXPECT_TRUE(a.Pending().PendingURLs.Empty()) << "the other site's URL is not this site's";

  ASSERT_TRUE(a.WriteSoFar(run, true, sink).Ok);
  ASSERT_TRUE(b.WriteBatch(run, true, sink).Ok);
  ASSERT_TRUE(b.WriteBatch(run, false, sink).Ok);
  Found(a, "two@a.example");
  ASSERT_TRUE(a.WriteBatch(run, true, sink).Ok);

  EXPECT_EQ(Read(output::EmailFileName),
            "one@a.example\r\nboth@x.example\r\n"    // a's part so far
            "one@b.example\r\nboth@x.example\r\n\r\n"  // b's whole batch at its end
            "two@a.example\r\n\r\n");                 // the rest of a's at its end
  EXPECT_EQ(Read(output::UrlFileName), "http://elsewhere.example/\r\n\r\n");
  EXPECT_TRUE(a.Pending().PendingEmails.Empty());
  EXPECT_TRUE(b.Pending().PendingEmails.Empty());
  EXPECT_EQ(a.Pending().UnwrittenAddresses() + b.Pending().UnwrittenAddresses(), 0u);
}

// In the two-column form an address without a page of its own has its own site's start page.
TEST_F(SiteCrawl, EachSiteGivesItsOwnStartPageToAddressesWithoutOne) {
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  TSiteCrawl a("http://a.example/", 0);
  TSiteCrawl b("http://b.example/", 0);
  Found(a, "x@a.example");
  Found(b, "y@b.example");
  ASSERT_TRUE(b.WriteBatch(run, true, sink).Ok);
  ASSERT_TRUE(a.WriteBatch(run, true, sink).Ok);
  EXPECT_EQ(Read(output::EmailFileName),
            "\"http://b.example/\",\"y@b.example\"\r\n\"http://a.example/\",\"x@a.example\"\r\n");
}

// The periodic writes are due by the pages the run has read since each site's own last write.
TEST_F(SiteCrawl, EachSiteCountsItsPeriodicWritesFromItsOwnLastOne) {
  TSiteCrawl a("http://a.example/", 0);
  TSiteCrawl b("http://b.example/", 300);
  EXPECT_FALSE(a.WriteDue(499, 500));
  EXPECT_TRUE(a.WriteDue(500, 500));
  EXPECT_FALSE(b.WriteDue(500, 500)) << "b started at page 300";
  a.NoteWrites(500);
  EXPECT_FALSE(a.WriteDue(999, 500));
  EXPECT_TRUE(b.WriteDue(800, 500));
}

// A site starts from nothing of the one before (the run's reset once gave it that), and two
// sites count apart: pages, bytes past 2 GiB, the hosts of the contact search.
TEST_F(SiteCrawl, TwoSitesCountTheirOwnPagesBytesAndContactHosts) {
  TSiteCrawl a("http://a.example/", 0);
  TSiteCrawl b("http://b.example/", 0);
  for (int i = 0; i < 12; ++i) a.PageRead();
  for (int i = 0; i < 5; ++i) a.BytesArrived(1'000'000'000);
  EXPECT_TRUE(a.NewContactHost("a.example"));
  EXPECT_FALSE(a.NewContactHost("a.example"));
  EXPECT_EQ(a.PagesRead(), 12);
  EXPECT_EQ(a.BytesRead(), 5'000'000'000);
  EXPECT_EQ(b.PagesRead(), 0);
  EXPECT_EQ(b.BytesRead(), 0);
  EXPECT_TRUE(b.ContactHosts().Empty());
  EXPECT_TRUE(b.NewContactHost("a.example")) << "asked about for the other site only";
}

// Each site reaches its page limits by its own count, as the settings of its crawl set them.
TEST_F(SiteCrawl, EachSiteReachesItsPageLimitsByItsOwnCount) {
  struct TCase {
    const char* Name;
    std::function<void(state::ExtractionSettings&)> Set;
    bool FromSearchEngines;
    int Below;  // the most pages that do not reach the limit; -1: no limit
  };
  const std::vector<TCase> cases = {
      {"depth 1", [](state::ExtractionSettings& s) { s.Depth = 1; }, false, DepthOnePageCap},
      {"depth 1, one page per site",
       [](state::ExtractionSettings& s) {
         s.Depth = 1;
         s.ProcessOnlyFirstHTMLPage = true;
       },
       false, -1},
      {"most pages 30", [](state::ExtractionSettings& s) { s.ProcessMaxPageVisit = 30; }, false,
       29},
      {"big sites", [](state::ExtractionSettings& s) {
         s.StopBigBlackHoleSites = true;
         s.PageReadCountOfStopBigBlackHoleSites = 5000;
       }, false, 5000},
      {"big sites, from search engines", [](state::ExtractionSettings& s) {
         s.StopBigBlackHoleSites = true;
         s.PageReadCountOfStopBigBlackHoleSites = 5000;
       }, true, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    state::ExtractionSettings settings;
    settings.Depth = 3;
    settings.ProcessMaxPageVisit = 0;
    settings.StopBigBlackHoleSites = false;
    c.Set(settings);
    TSiteCrawl a("http://a.example/", 0);
    TSiteCrawl b("http://b.example/", 0);
    const int pages = c.Below < 0 ? 6000 : c.Below;
    for (int i = 0; i < pages; ++i) a.PageRead();
    EXPECT_FALSE(a.PageLimitReached(settings, c.FromSearchEngines));
    a.PageRead();
    EXPECT_EQ(a.PageLimitReached(settings, c.FromSearchEngines), c.Below >= 0);
    EXPECT_FALSE(b.PageLimitReached(settings, c.FromSearchEngines));
  }
}

// A batch whose write failed is not lost with its site: the next site starts with it, and
// writes it with its own at its end.
TEST_F(SiteCrawl, WhatASiteCouldNotWriteGoesOutWithTheNextSite) {
  TSiteCrawl a("http://a.example/", 0);
  Found(a, "kept@a.example");
  fs::remove_all(folder);
  EXPECT_FALSE(a.WriteBatch(run, true, sink).Ok);
  state::TSitePending unwritten = a.TakeUnwritten();
  EXPECT_EQ(unwritten.UnwrittenAddresses(), 1u);

  fs::create_directories(folder);
  TSiteCrawl b("http://b.example/", 0, std::move(unwritten));
  Found(b, "kept@a.example");
  Found(b, "new@b.example");
  ASSERT_TRUE(b.WriteBatch(run, true, sink).Ok);
  EXPECT_EQ(Read(output::EmailFileName), "kept@a.example\r\nnew@b.example\r\n\r\n");
}

// A site starts with the start list the run made for it; its links go to its own queue and
// AllURLList, and at its end the run takes its frontier back.
TEST_F(SiteCrawl, TwoSitesAtOnceEachHaveTheirOwnQueueAndSeenList) {
  state::TSiteFrontier startList;
  startList.MarkSeen("http://a.example/");
  startList.AppendUncounted("http://a.example/q1.htm");
  TSiteCrawl a("http://a.example/", 0, {}, std::move(startList));
  TSiteCrawl b("http://b.example/", 0);
  ASSERT_TRUE(a.Frontier().Append("http://a.example/1.htm"));
  ASSERT_TRUE(b.Frontier().Append("http://b.example/1.htm"));
  ASSERT_TRUE(b.Frontier().Append("http://b.example/2.htm"));
  EXPECT_EQ(b.Frontier().TakeNext(), "http://b.example/1.htm");

  EXPECT_EQ(a.Frontier().Queue().ToVector(),
            (std::vector<std::string>{"http://a.example/q1.htm", "http://a.example/1.htm"}));
  EXPECT_EQ(a.Frontier().QueuedCount(), 1);
  EXPECT_EQ(a.Frontier().Seen().ToVector(),
            (std::vector<std::string>{"http://a.example/", "http://a.example/1.htm"}));
  EXPECT_FALSE(a.Frontier().Knows("http://b.example/2.htm"));
  EXPECT_EQ(b.Frontier().Queue().ToVector(), std::vector<std::string>{"http://b.example/2.htm"});
  EXPECT_EQ(b.Frontier().QueuedCount(), 1);
  EXPECT_EQ(b.Frontier().Seen().Count(), 2u);
  EXPECT_FALSE(b.Frontier().Knows("http://a.example/1.htm"));

  const state::TSiteFrontier left = a.TakeFrontier();
  EXPECT_EQ(left.Queue().Count(), 2u);
  EXPECT_TRUE(left.Knows("http://a.example/1.htm"));
  EXPECT_EQ(b.Frontier().Queue().Count(), 1u) << "the end of one site leaves the other's alone";
}

}  // namespace
}  // namespace quarvel::crawl
