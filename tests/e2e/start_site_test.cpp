// Runs of a start site: depth, page count, the start folder, the file rotation, kept page files,
// the dropped-URL fault of the dispatcher, the search source without engines.

#include <algorithm>
#include <fstream>

#include "crawl/crawl_engine.h"
#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

// Runs whole crawls against a local test server and compares what they leave behind: the address
// file, the address list, the counters, the buttons and the server's own record of requests. SetUp
// serves one small site, and a test takes the settings from SiteRun, appends the name and value
// pairs it is about, and hands them over in one go, so extra settings must be appended before the
// start. Results are read after StartAndFinish returns. A refused start uses Start alone, because
// no run follows whose end could be awaited.
class StartSiteTest : public RunTest {
 protected:
  // Depths after "http://host": index 1, page1 and page3 1, sub/page2 2, sub/deep/page4 3.
  void SetUp() override {
    RunTest::SetUp();
    TSite& site = AddSite("alpha");
    // The mailto link counts as a found address like plain text does, and the title "Alpha home"
    // turns up again as a sub-item of the list row.
    site.Page("index.html",
              "<a href=\"page1.html\">one</a> <a href=\"sub/page2.html\">two</a> "
              "<a href=\"mailto:top@alpha.com\">write</a>",
              "Alpha home");
    site.Page("page1.html", "<a href=\"page3.html\">three</a> one@alpha.com");
    // The link back to /page1.html repeats one from the index, so a crawl that fetched it twice
    // would raise the page count. It also points out of /sub/, which the start folder test relies
    // on.
    site.Page("sub/page2.html",
              "<a href=\"deep/page4.html\">four</a> <a href=\"/page1.html\">up</a> two@alpha.com");
    site.Page("sub/deep/page4.html", "four@alpha.com");
    site.Page("page3.html", "three@alpha.com");
    alpha = &site;
  }
  TSite* alpha = nullptr;
};

// With depth 2 the pages at depth 1 and 2 are read and sub/deep/page4.html, at depth 3, is left
// out.
TEST_F(StartSiteTest, DepthLimitsTheCrawlAndTheAddressesGoToTheListAndTheFile) {
  TValues values = SiteRun(alpha->Root(), 1, RunFolder());
  values.push_back({"txtSearchDepth", "2"});
  StartAndFinish(values);

  // One download at a time makes the order fixed: index, page1, sub/page2, then page3, which is
  // queued only when page1 has been read. The empty last entry is the blank line that closes a
  // site's addresses in this format.
  EXPECT_EQ(EmailFile(), Lines({"top@alpha.com", "one@alpha.com", "two@alpha.com",
                                "three@alpha.com", ""}));
  EXPECT_EQ(EmailColumn(), (std::vector<std::string>{"top@alpha.com", "one@alpha.com",
                                                     "two@alpha.com", "three@alpha.com"}));
  EXPECT_EQ(main->ListView_Email.Item(0).SubItems,
            (std::vector<std::string>{alpha->Root(), "Alpha home"}));
  // Asked of the server, since a missing address alone would not show whether the page was fetched
  // and then ignored.
  EXPECT_TRUE(alpha->Server.RequestsTo("/sub/deep/page4.html").empty());
  EXPECT_EQ(State().TotalPagesRead, 4);
  EXPECT_EQ(main->txtTotalPageRead.Text(), "4");
  EXPECT_EQ(main->txtEmailFound.Text(), "4");
  // Comparing the whole log also proves that no error line was added along the way.
  EXPECT_EQ(UrlLog(), std::vector<std::string>{"提取已完成!"});
  // SaveInFolder ends with its own separator, so the file name is appended directly; RunFolder()
  // has none, and a "/" must be added there.
  EXPECT_FALSE(Exists(State().DownloadSession.SaveInFolder + "URL.txt"));
  // The page files went after their analysis; the folder is opened for the user.
  EXPECT_EQ(std::distance(fs::directory_iterator(RunFolder()), fs::directory_iterator()), 1);
  EXPECT_EQ(services.ShellOpened(), std::vector<std::string>{State().DownloadSession.SaveInFolder});
  EXPECT_TRUE(main->btnNew.Enabled());
  EXPECT_FALSE(main->btnStop.Enabled());
  EXPECT_FALSE(main->btnStopEnitreExtraction.Enabled());
  EXPECT_TRUE(main->btnSaveData.Enabled());
  EXPECT_TRUE(main->btnOpenData.Enabled());
}

TEST_F(StartSiteTest, PageCountEndsTheSiteAndAddressesAreWrittenWithTheirPages) {
  TValues values = SiteRun(alpha->Root(), 1, RunFolder());
  values.push_back({"optSaveEMailsCSV", "1"});
  // In spite of its name this option does not stop after one page: together with the count of 3
  // below, three pages are read.
  values.push_back({"optGeneralProcessFirstPageOnly", "1"});
  values.push_back({"txtProcessMaxPageVisit", "3"});
  StartAndFinish(values);

  // In CSV form the page URL comes first, both fields are quoted, and no blank line closes the
  // site.
  EXPECT_EQ(EmailFile(), Lines({"\"" + alpha->Root() + "\",\"top@alpha.com\"",
                                "\"" + alpha->Url("/page1.html") + "\",\"one@alpha.com\"",
                                "\"" + alpha->Url("/sub/page2.html") + "\",\"two@alpha.com\""}));
  EXPECT_EQ(State().TotalPagesRead, 3);
  // page3 was already found through page1, but it would have been the fourth page, so it is never
  // requested.
  EXPECT_TRUE(alpha->Server.RequestsTo("/page3.html").empty());
}

// The start page lies in /sub/, so deep/page4.html is followed and /page1.html is not, which makes
// two pages.
TEST_F(StartSiteTest, StartFolderRuleKeepsTheCrawlBelowTheStartPage) {
  TValues values = SiteRun(alpha->Url("/sub/page2.html"), 1, RunFolder());
  values.push_back({"chkStayWithinFullUrl", "1"});
  StartAndFinish(values);

  EXPECT_EQ(EmailFile(), Lines({"two@alpha.com", "four@alpha.com", ""}));
  EXPECT_TRUE(alpha->Server.RequestsTo("/page1.html").empty());
  EXPECT_EQ(State().TotalPagesRead, 2);
}

TEST_F(StartSiteTest, SecondRunIntoTheSameFolderSetsTheFirstEmailFileAside) {
  TValues first = SiteRun(alpha->Root(), 1, RunFolder());
  // Depth counts the levels of the URL path, not the clicks: page3 is two links away from the
  // index and still within depth 1, while sub/page2, one link away, is beyond it.
  first.push_back({"txtSearchDepth", "1"});
  StartAndFinish(first);
  // Kept in memory because the second run puts a new EMail.txt in the place of this one.
  const std::string firstFile = EmailFile();
  ASSERT_EQ(firstFile, Lines({"top@alpha.com", "one@alpha.com", "three@alpha.com", ""}));

  // The tick count becomes part of the name given to the old file, EMail_old_5000.txt, so it must
  // be set before the second run starts.
  services.SetTickCount(5000);
  TValues second = SiteRun(alpha->Root(), 1, RunFolder());
  second.push_back({"optGeneralProcessFirstPageOnly", "1"});
  // Two pages give other contents than the first run's three addresses, so a mix-up of the old and
  // the new file would show.
  second.push_back({"txtProcessMaxPageVisit", "2"});
  StartAndFinish(second);

  EXPECT_EQ(ReadFile(RunFolder() + "/EMail_old_5000.txt"), firstFile);
  EXPECT_EQ(EmailFile(), Lines({"top@alpha.com", "one@alpha.com", ""}));
  EXPECT_EQ(State().TotalPagesRead, 2);
  // The three rows of the first run are gone: a new run starts with an empty list.
  EXPECT_EQ(main->ListView_Email.Count(), 2u);
}

// A run that ends by itself no longer needs the extraction log a stopped run left in its folder.
TEST_F(StartSiteTest, CompletedRunRemovesTheExtractionLog) {
  const fs::path log = fs::path(RunFolder()) / "Extraction_log";
  fs::create_directories(log);
  for (const char* name :
       {"Extraction.log", "AllURLList.txt", "URLsNotDownloaded.txt", "ExternalSiteList.txt"}) {
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before the run begins.
    std::ofstream(log / name) << "x";
  }
  TValues values = SiteRun(alpha->Root(), 1, RunFolder());
  values.push_back({"txtSearchDepth", "1"});
  StartAndFinish(values);

  EXPECT_FALSE(Exists(log));
  EXPECT_EQ(EmailFile(), Lines({"top@alpha.com", "one@alpha.com", "three@alpha.com", ""}));
}

TEST_F(StartSiteTest, KeepFilesMarkerKeepsTheDownloadedPages) {
  // The marker has to be in place before the run starts, and its presence is enough.
  std::ofstream(temp / "program" / crawl::KeepFilesMarker) << "";
  TValues values = SiteRun(alpha->Root(), 1, RunFolder());
  values.push_back({"txtSearchDepth", "1"});
  StartAndFinish(values);

  int pages = 0;
  for (const auto& entry : fs::directory_iterator(RunFolder())) {
    if (entry.path().filename() != "EMail.txt") ++pages;
  }
  // Depth 1 admits index, page1 and page3, and the address file was not counted.
  EXPECT_EQ(pages, 3);
  EXPECT_FALSE(State().DeleteDownloadedFiles);
}

// With one download at a time, a link the dispatcher drops (its local name has a binary
// extension once the fragment is gone) must not end the site while pages still wait.
TEST_F(StartSiteTest, DroppedUrlDoesNotUseUpTheOnlySlot) {
  TSite& site = AddSite("zip");
  site.Page("index.html",
            "<a href=\"a.zip#x\">zip</a> <a href=\"next.html\">next</a> first@gamma.com");
  site.Page("next.html", "next@gamma.com");
  site.File("a.zip", "PK");
  // The single slot matters: the zip link is queued ahead of next.html, so a slot lost on it would
  // leave next.html unread.
  StartAndFinish(SiteRun(site.Root(), 1, RunFolder()));

  EXPECT_EQ(EmailFile(), Lines({"first@gamma.com", "next@gamma.com", ""}));
  EXPECT_TRUE(site.Server.RequestsTo("/a.zip").empty());
  EXPECT_EQ(State().TotalPagesRead, 2);
}

// Two URLs whose names hold the same characters have one local name ("p12.html" and
// "p21.html", and the two slow ones, which are downloaded at the same time): each download
// must keep its own document.
TEST_F(StartSiteTest, UrlsWithOneLocalNameKeepTheirOwnPages) {
  TSite& site = AddSite("twins");
  site.Page("index.html",
            "<a href=\"/slow?chunks=5&ms=40&id=1\">s</a> <a href=\"/slow?id=1&ms=40&chunks=5\">s</a> "
            "<a href=\"p12.html\">a</a> <a href=\"p21.html\">b</a> home@twins.com");
  site.Page("p12.html", "one.two@twins.com");
  site.Page("p21.html", "two.one@twins.com");
  // Two slots let the two slow URLs overlap; with one they would run in turn and could not disturb
  // each other's document.
  StartAndFinish(SiteRun(site.Root(), 2, RunFolder()));

  const std::string file = EmailFile();  // the last two pages run at the same time
  EXPECT_TRUE(file == Lines({"home@twins.com", "one.two@twins.com", "two.one@twins.com", ""}) ||
              file == Lines({"home@twins.com", "two.one@twins.com", "one.two@twins.com", ""}))
      << file;
  EXPECT_EQ(main->ListBox_InactiveSites.Count(), 0u);
  // The index, both slow pages, p12 and p21; the slow pages contribute no address to the file.
  EXPECT_EQ(State().TotalPagesRead, 5);
}

TEST_F(StartSiteTest, SearchSourceWithoutEnginesIsRefused) {
  Start({{"optSearchEngines", "1"}, {"memKeywords", "flowers"}, {"cboSaveFolder", RunFolder()}});

  // An ASSERT, because back() on an empty list of messages would be undefined.
  ASSERT_FALSE(services.Messages().empty());
  EXPECT_EQ(services.Messages().back().Text,
            "未在搜索引擎列表对话框中选择搜索引擎!!\r请至少选择一个搜索引擎然后重试");
  EXPECT_EQ(services.Messages().back().Kind, ui::MsgKind::Warning);
  EXPECT_FALSE(Engine().RunInProgress());
  EXPECT_TRUE(main->btnNew.Enabled());
  EXPECT_TRUE(main->ClientList.empty());
}

TEST_F(StartSiteTest, ServerThatRefusesEveryConnectionEndsTheRunAndRemovesItsFolder) {
  const std::string refused = alpha->Server.RefusedUrl();
  StartAndFinish(SiteRun(refused, 3, RunFolder()));

  EXPECT_EQ(UrlLog(), std::vector<std::string>{"连接网站时出现错误: " + SiteRootOfRun()});
  EXPECT_EQ(SiteRootOfRun().rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_FALSE(Exists(RunFolder()));
  EXPECT_TRUE(main->btnNew.Enabled());
  EXPECT_FALSE(main->btnStop.Enabled());
  EXPECT_EQ(main->txtThreadRunning.Text(), "0");
  EXPECT_TRUE(services.ShellOpened().empty());
}

}  // namespace
}  // namespace quarvel::e2e
