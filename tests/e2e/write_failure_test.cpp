// Runs whose data files cannot be written: a full disk, a read-only folder, a run folder that
// disappears. The failure reaches the user, and nothing already found is lost from the list.

#include <cstring>

#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

class WriteFailureTest : public RunTest {
 protected:
  // pages pages of count addresses each, all linked from the index.
  TSite& SiteOfAddresses(int pages, int count) {
    TSite& site = AddSite("many");
    std::string links;
    for (int p = 1; p <= pages; ++p) {
      std::string body;
      for (int a = 0; a < count; ++a) {
        body += "user" + std::to_string(p * 10000 + a) + "@many.com\n";
      }
      site.Page("p" + std::to_string(p) + ".html", body);
      links += "<a href=\"p" + std::to_string(p) + ".html\">p</a>\n";
    }
    site.Page("index.html", links);
    return site;
  }
  bool LogHolds(const std::string& text) const {
    for (const std::string& line : UrlLog()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(WriteFailureTest, FullDiskIsReportedAndKeepsEveryAddressInTheList) {
  TTmpfs disk(RunFolder("full"), "size=64k");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  TSite& site = SiteOfAddresses(5, 1000);
  StartAndFinish(SiteRun(site.Root(), 1, RunFolder("full")));

  EXPECT_TRUE(Engine().Completed());
  EXPECT_EQ(main->ListView_Email.Count(), 5000u);
  EXPECT_EQ(Engine().UnwrittenAddresses(), 5000u);
  ASSERT_FALSE(UrlLog().empty());
  EXPECT_EQ(UrlLog().front(), "提取已完成!");
  EXPECT_TRUE(LogHolds("EMail.txt (" + std::string(std::strerror(ENOSPC)) + ")")) << UrlLog().back();
  EXPECT_TRUE(LogHolds("5,000 个地址")) << UrlLog().back();
  EXPECT_EQ(EmailFile(), "");
}

TEST_F(WriteFailureTest, ReadOnlyFolderRefusesTheRunWithItsReason) {
  TTmpfs disk(RunFolder("locked"), "ro,size=64k");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
  TSite& site = SiteOfAddresses(1, 1);
  Start(SiteRun(site.Root(), 1, RunFolder("locked")));

  EXPECT_FALSE(Engine().RunInProgress());
  EXPECT_TRUE(site.Server.Requests().empty());
  ASSERT_FALSE(services.Messages().empty());
  EXPECT_EQ(services.Messages().back().Text,
            "无法写入文件夹:\r" + RunFolder("locked") + "/\r" + std::strerror(EROFS));
}

TEST_F(WriteFailureTest, RunFolderThatDisappearsStopsTheRunAndKeepsItsQueue) {
  TSite& site = SiteOfAddresses(8, 1);
  site.Server.OnRequest("/p3.html", [this] {
    std::error_code ec;
    fs::remove_all(RunFolder("gone"), ec);
  });
  StartAndFinish(SiteRun(site.Root(), 1, RunFolder("gone")));

  EXPECT_TRUE(Engine().RunFolderLost());
  EXPECT_TRUE(LogHolds("已不存在")) << UrlLog().back();
  // The pages after the third were neither fetched nor dropped.
  EXPECT_TRUE(site.Server.RequestsTo("/p5.html").empty());
  EXPECT_GE(Engine().Frontier().Queue().Count(), 5u);
  // The addresses found are still in the list, the page that was on its way when the folder
  // went included (pages are held in memory).
  EXPECT_EQ(EmailColumn(), (std::vector<std::string>{"user10000@many.com", "user20000@many.com",
                                                     "user30000@many.com"}));
  EXPECT_EQ(Engine().UnwrittenAddresses(), 3u);
}

}  // namespace
}  // namespace quarvel::e2e
