// Runs from a URL file: the lines that are skipped, the progress strip's stop button, and the
// one-page-per-site start that fills every slot at once.

#include <fstream>

#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

// Crawls the addresses listed in a text file, where each accepted line counts as a site of its own
// with its own block in the address file. A test writes the list with WriteUrlFile, turns it into
// settings with FileRun and starts the run. The server's request record then shows which lines
// were really visited.
class UrlFileTest : public RunTest {
 protected:
  std::string WriteUrlFile(const std::string& text) {
    const fs::path file = temp / "urls.txt";
    // Binary mode keeps the line ends exactly as given, so offsets computed from the text equal
    // offsets in the file.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  TValues FileRun(const std::string& file, int threads) const {
    return {{"optURLsFromFile", "1"},          {"txtURLFileName", file},
            {"cboSaveFolder", RunFolder()},    {"chkDomainCheck", "0"},
            {"optSaveEMailsLineByLine", "1"},  {"txtMaximumThreads", std::to_string(threads)}};
  }
};

TEST_F(UrlFileTest, LinesOfOtherSchemesBinaryFilesAndSkippedSitesAreLeftOut) {
  TSite& site = AddSite("listed");
  site.Page("u1.html", "u1@file.com");
  site.Page("U2.html", "u2@file.com");
  site.Page("u3.html", "u3@file.com");
  site.File("a.zip", "PK");
  const std::string host = "127.0.0.1:" + std::to_string(site.Server.Port());
  const std::string skipped = "localhost:" + std::to_string(site.Server.Port());
  // In order: a foreign scheme, an empty line, a URL whose outer blanks are trimmed, an upper-case
  // scheme that is accepted while the path keeps its case, a binary extension, and a skipped host.
  // Two lines remain.
  const std::string file = WriteUrlFile("ftp://" + host + "/u1.html\r\n\r\n" +        //
                                        "   http://" + host + "/u1.html  \r\n" +       //
                                        "HTTP://" + host + "/U2.html\r\n" +            //
                                        "http://" + host + "/a.zip\r\n" +              //
                                        "http://" + skipped + "/u3.html\r\n");
  TValues values = FileRun(file, 2);
  values.push_back({"mem_DonotExtractSites", skipped});
  StartAndFinish(values);

  // Each line is a site of its own, visited one after the other.
  EXPECT_EQ(EmailFile(), Lines({"u1@file.com", "", "u2@file.com", ""}));
  EXPECT_TRUE(site.Server.RequestsTo("/a.zip").empty());
  EXPECT_TRUE(site.Server.RequestsTo("/u3.html").empty());
  EXPECT_EQ(State().TotalPagesRead, 2);
  EXPECT_FALSE(main->lblStatus.Visible());
  EXPECT_FALSE(main->ProgressBar1.Visible());
  EXPECT_FALSE(main->btnStopLoadingURLs.Visible());
}

// A file saved by an editor that marks UTF-8 starts with a byte-order mark: its first URL
// counts like the others. A line of more than 1 MB is no URL: the file is refused by its number.
TEST_F(UrlFileTest, AByteOrderMarkIsReadAsNothingAndAnOverlongLineIsRefused) {
  TSite& site = AddSite("marked");
  site.Page("u1.html", "u1@file.com");
  site.Page("u2.html", "u2@file.com");
  StartAndFinish(FileRun(
      WriteUrlFile("\xEF\xBB\xBF" + site.Url("/u1.html") + "\r\n" + site.Url("/u2.html") + "\r\n"),
      1));
  EXPECT_EQ(EmailFile(), Lines({"u1@file.com", "", "u2@file.com", ""}));

  const std::string file =
      WriteUrlFile(site.Url("/u1.html") + "\n\n" + site.Url("/") + std::string(1024 * 1024, 'x'));
  const std::size_t before = site.Server.RequestsTo("/u1.html").size();
  services.ClearRecords();
  Start(FileRun(file, 1));
  ASSERT_EQ(services.Messages().size(), 1u);
  EXPECT_EQ(services.Messages()[0].Text, "Line 3 of \"" + file + "\" is longer than 1 MB");
  EXPECT_EQ(site.Server.RequestsTo("/u1.html").size(), before) << "the run did not start";
}

TEST_F(UrlFileTest, StopButtonOfTheProgressStripStartsWithTheUrlsReadSoFar) {
  TSite& site = AddSite("many");
  std::string text;
  std::int64_t afterThird = 0;
  for (int i = 0; i < 10; ++i) {
    const std::string page = "p" + std::to_string(i) + ".html";
    site.Page(page, "p" + std::to_string(i) + "@file.com");
    text += site.Url("/" + page) + "\r\n";
    // Minus 2 takes off the CR LF, so the mark is the last byte of the third URL and is reached
    // once that line has been read.
    if (i == 2) afterThird = static_cast<std::int64_t>(text.size()) - 2;
  }
  // Connected before the start, because the file is loaded as part of it.
  main->ProgressBar1.Changed.Connect([&] {
    if (main->ProgressBar1.Position() >= afterThird) main->btnStopLoadingURLs.Click();
  });
  StartAndFinish(FileRun(WriteUrlFile(text), 1));

  // The button ends only the reading of the file; the three URLs read so far are still crawled.
  EXPECT_EQ(EmailFile(), Lines({"p0@file.com", "", "p1@file.com", "", "p2@file.com", ""}));
  EXPECT_TRUE(site.Server.RequestsTo("/p3.html").empty());
}

TEST_F(UrlFileTest, OnePagePerSiteStartsTheFirstUrlAndTheNextThreadsMinusOneAtOnce) {
  TSite& site = AddSite("together");
  std::string text;
  for (int i = 0; i < 12; ++i) text += site.Url("/together?n=4&i=" + std::to_string(i)) + "\n";
  TValues values = FileRun(WriteUrlFile(text), 4);
  values.push_back({"optGeneralProcessFirstPageOnly", "1"});
  values.push_back({"txtProcessMaxPageVisit", "1"});
  Start(values);

  EXPECT_EQ(main->ClientList.size(), 4u);
  EXPECT_EQ(Engine().Frontier().Queue().Count(), 8u);
  EXPECT_EQ(main->txtUrlQueued.Text(), "8");
  WaitForEnd();
  EXPECT_EQ(site.Server.RequestsTo("/together").size(), 12u);
  EXPECT_EQ(site.Server.MaxConcurrent(), 4);
  EXPECT_EQ(State().TotalPagesRead, 12);
}

}  // namespace
}  // namespace quarvel::e2e
