// The extraction log that stop-and-save leaves, reopening a run from it, the periodic writes of
// the data files and the checkpoint of a run in progress, through the scripted client.

#include <filesystem>
#include <fstream>

#include "base/file_utils.h"
#include "engine_fixture.h"
#include "support/cut_writes.h"

namespace quarvel::crawl::testing {
namespace {

namespace fs = std::filesystem;
using Urls = std::vector<std::string>;

// Ends every line with CRLF, the last one too, so a trailing "" in the list stands for one blank
// line at the end of the file. The tests below use that to tell a file closed by the end of a run
// from one written while the run goes on.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The folder names are appended to Folder() with no separator, so the expected paths hold only
// while Folder() ends in a slash.
class ReopenTest : public EngineTest {
 protected:
  static std::string Address(int i) { return PageAddress(i); }
  // Both ends are included: Addresses(1, 2) gives two entries, and from above to gives none.
  static Urls Addresses(int from, int to) {
    Urls addresses;
    for (int i = from; i <= to; ++i) addresses.push_back(Address(i));
    return addresses;
  }
  std::string LogFolder() const { return Folder() + "Extraction_log/"; }
  std::string CheckpointFolder() const { return Folder() + "Extraction_checkpoint/"; }
  static Urls Read(const std::string& file) { return base::LoadTextLines(file); }
};

TEST_F(ReopenTest, AStoppedAndSavedRunGoesOnFromItsLogAndEndsWithoutIt) {
  const std::string query = "http://search.test/search?q=+contact+OR+email+site:site.test";
  LinkedPages(5);
  StartSite(Url(""), {{"txtMaximumThreads", "2"}, {"txtContactSearchAddress", "http://search.test/"}});
  http.FinishRequests(1);  // p1 and p2 in flight, p3 to p5 waiting
  engine.Frontier().PutFront(query);

  engine.StopAndSave();
  EXPECT_EQ(Read(LogFolder() + "URLsNotDownloaded.txt"),
            (Urls{P(1), P(2), "", P(3), P(4), P(5)}))
      << "the downloads in flight in front, the contact query as an empty line";
  EXPECT_EQ(Read(LogFolder() + "AllURLList.txt"), (Urls{Url(""), P(1), P(2), P(3), P(4), P(5)}));
  EXPECT_EQ(Read(LogFolder() + "ExternalSiteList.txt"), Urls{});
  const Urls log = Read(LogFolder() + "Extraction.log");
  ASSERT_EQ(log.size(), 35u);
  EXPECT_EQ(log[3], "[MainURL]=" + Url(""));
  EXPECT_EQ(services.Messages,
            Urls{"搜集日志已被保存为:\r" + LogFolder() + "Extraction.log"});
  EXPECT_EQ(engine.SavedLog(), LogFolder() + "Extraction.log");
  http.RunUntilIdle();
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Stopped});
  EXPECT_TRUE(fs::exists(LogFolder() + "Extraction.log")) << "a stopped run keeps its log";

  services.Dialog = {};
  const std::size_t before = http.Requested().size();
  ASSERT_TRUE(OpenSession(LogFolder() + "Extraction.log"));
  EXPECT_EQ(RequestedSince(before), Urls{P(1)}) << "one download from the front of the queue";
  EXPECT_EQ(form.Caption(), "新建搜集设置");
  EXPECT_FALSE(state.Reopening);
  http.RunUntilIdle();
  EXPECT_EQ(RequestedSince(before), (Urls{P(1), P(2), P(3), P(4), P(5)}))
      << "every page once, the empty line never";
  EXPECT_EQ(EmailFile(), Lines({Address(1), Address(2), Address(3), Address(4), Address(5), ""}));
  EXPECT_EQ(ended.back(), TRunEndReason::Completed);
  EXPECT_FALSE(fs::exists(LogFolder())) << "the natural end removes the log";
}

// The log keeps the URLs of TLS hosts as https://, and the reopened run fetches them over TLS.
TEST_F(ReopenTest, AReopenedRunKnowsItsTlsHostsAgain) {
  LinkedPages(3);
  StartSite("https://site.test/", {{"chkHttpsReach", "1"}, {"txtMaximumThreads", "1"}});
  http.FinishRequests(1);
  engine.StopAndSave();
  http.RunUntilIdle();
  EXPECT_EQ(Read(LogFolder() + "URLsNotDownloaded.txt"),
            (Urls{"https://site.test/p1.htm", "https://site.test/p2.htm",
                  "https://site.test/p3.htm"}));
  EXPECT_EQ(Read(LogFolder() + "Extraction.log")[3], "[MainURL]=http://site.test/");

  services.Dialog = {};
  const std::size_t before = http.RequestedOverTls().size();
  ASSERT_TRUE(OpenSession(LogFolder() + "Extraction.log"));
  http.RunUntilIdle();
  EXPECT_EQ(Urls(http.RequestedOverTls().begin() + static_cast<long>(before),
                 http.RequestedOverTls().end()),
            (Urls{P(1), P(2), P(3)}));
  EXPECT_EQ(EmailFile(), Lines({Address(1), Address(2), Address(3), ""}));
}

// A NUL in a list file ends a line: the entries after it are still there.
TEST_F(ReopenTest, ANulInAListFileLosesNothingAfterIt) {
  LinkedPages(5);
  StartSite(Url(""), {{"txtMaximumThreads", "1"}});
  http.FinishRequests(1);
  engine.StopAndSave();
  http.RunUntilIdle();
  for (const char* list : {"URLsNotDownloaded.txt", "AllURLList.txt"}) {
    std::string bytes = ReadFile(LogFolder() + list);
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at)) {
      bytes.replace(at, 2, std::string(1, '\0'));
    }
    std::ofstream(LogFolder() + list, std::ios::binary) << bytes;
  }

  services.Dialog = {};
  const std::size_t before = http.Requested().size();
  ASSERT_TRUE(OpenSession(LogFolder() + "Extraction.log"));
  EXPECT_EQ(engine.Frontier().Seen().ToVector(), (Urls{Url(""), P(1), P(2), P(3), P(4), P(5)}));
  http.RunUntilIdle();
  EXPECT_EQ(RequestedSince(before), (Urls{P(1), P(2), P(3), P(4), P(5)}));
}

// A line of more than 1 MB is no setting and no URL: the log is refused by that line.
TEST_F(ReopenTest, ALineOverOneMegabyteIsRefusedByItsNumber) {
  LinkedPages(3);
  StartSite(Url(""), {{"txtMaximumThreads", "1"}});
  http.FinishRequests(1);
  engine.StopAndSave();
  http.RunUntilIdle();
  const std::string log = LogFolder() + "Extraction.log";
  const std::string queue = LogFolder() + "URLsNotDownloaded.txt";
  std::string words;
  while (words.size() <= 1024 * 1024) words += "w ";
  Urls lines = Read(log);
  ASSERT_EQ(lines[29].rfind("[Filter_Text]=", 0), 0u);
  const Urls saved = lines;
  lines[29] += words;
  std::ofstream(log, std::ios::binary) << Lines(lines);

  struct Case {
    std::string file;
    std::string message;
  };
  for (const Case& c : {Case{log, "Line 30 of \"" + log + "\" is longer than 1 MB"},
                        Case{queue, "Line 2 of \"" + queue + "\" is longer than 1 MB"}}) {
    if (c.file == queue) {
      std::ofstream(log, std::ios::binary) << Lines(saved);
      std::ofstream(queue, std::ios::binary) << Lines({P(1), "http://site.test/" + words, P(2)});
    }
    services.Messages.clear();
    services.Dialog = {};
    const std::size_t before = http.Requested().size();
    EXPECT_FALSE(OpenSession(c.file == queue ? log : c.file));
    EXPECT_EQ(services.Messages, Urls{c.message});
    EXPECT_EQ(http.Requested().size(), before);
    EXPECT_FALSE(engine.RunInProgress());
  }
}

TEST_F(ReopenTest, LogsThatCannotBeReopenedSaySoAndStartNothing) {
  LinkedPages(3);
  StartSite(Url(""), {{"txtMaximumThreads", "1"}});
  http.FinishRequests(1);
  engine.StopAndSave();
  http.RunUntilIdle();
  const std::string moved = (temp.Path() / "moved").string();
  fs::rename(LogFolder(), moved);
  std::ofstream(temp.Path() / "short.log") << "a\r\nb\r\n";

  struct Case {
    std::string file;
    std::string message;
  };
  for (const Case& c : {Case{moved + "/Extraction.log",
                             "缺少文件!\r下列的所有文件都必须存在:\r\r“AllURLList.txt”、"
                             "“URLsNotDownloaded.txt”、“ExternalSiteList.txt”"},
                        Case{(temp.Path() / "short.log").string(), "提取日志文件无效!"},
                        Case{(temp.Path() / "none.log").string(), "提取日志文件无效!"}}) {
    services.Messages.clear();
    const std::size_t before = http.Requested().size();
    EXPECT_FALSE(OpenSession(c.file));
    EXPECT_EQ(services.Messages, Urls{c.message});
    EXPECT_EQ(http.Requested().size(), before);
    EXPECT_FALSE(engine.RunInProgress());
  }
}

TEST_F(ReopenTest, CancellingTheDialogLeavesTheProgramIdleAndTheDialogAsBefore) {
  LinkedPages(3);
  StartSite(Url(""), {{"txtMaximumThreads", "1"}});
  http.FinishRequests(1);
  engine.StopAndSave();
  http.RunUntilIdle();

  services.CancelDialog = true;
  const std::size_t before = http.Requested().size();
  EXPECT_FALSE(OpenSession(LogFolder() + "Extraction.log"));
  EXPECT_FALSE(engine.RunInProgress());
  EXPECT_EQ(http.Requested().size(), before);
  EXPECT_FALSE(state.Reopening);
  EXPECT_EQ(form.Caption(), "新建搜集设置");
  for (ui::Component* control : std::initializer_list<ui::Component*>{
           &form.optSearchEngines, &form.optWebSiteOrDirs, &form.optURLsFromFile,
           &form.cboSaveFolder, &form.btnBrowseFolder, &form.memKeywords}) {
    EXPECT_TRUE(control->Enabled()) << control->Name();
  }
}

// Found addresses reach EMail.txt while the site goes on, in the lines one write at the end of
// the site would have given.
TEST_F(ReopenTest, TheDataFilesAreWrittenEveryThirtySecondsAndEveryFiveHundredPages) {
  LinkedPages(600);
  StartSite(Url(""));
  // The index, p1 and p2, which gives two addresses. The timer handler is then called directly, so
  // no real time has to pass.
  http.FinishRequests(3);
  engine.Timer_SavePendingTimer();
  EXPECT_EQ(EmailFile(), Lines(Addresses(1, 2)));
  // These are p3 to p501. The next request, p502, is the 500th since the timed write and brings
  // the file up to 502 addresses in one step.
  http.FinishRequests(499);  // 499 pages since the write
  EXPECT_EQ(EmailFile(), Lines(Addresses(1, 2)));
  http.FinishRequests(1);
  EXPECT_EQ(EmailFile(), Lines(Addresses(1, 502)));
  http.RunUntilIdle();
  // The remaining 98 pages don't reach the next five hundred, so the end of the site writes them,
  // and with them the closing blank line.
  Urls all = Addresses(1, 600);
  all.push_back("");
  EXPECT_EQ(EmailFile(), Lines(all));
}

TEST_F(ReopenTest, ACheckpointKeepsTheRunWithTheDownloadsInFlightAndGoesWithTheRun) {
  std::vector<std::string> checkpoints;
  engine.Events().CheckpointWritten.Connect(
      [&](const std::string& log) { checkpoints.push_back(log); });
  LinkedPages(4);
  StartSite(Url(""), {{"txtMaximumThreads", "2"}});
  http.FinishRequests(2);  // the index and p1 read, p2 and p3 in flight, p4 waiting
  engine.Timer_CheckpointTimer();

  EXPECT_EQ(checkpoints, Urls{CheckpointFolder() + "Extraction.log"});
  EXPECT_EQ(EmailFile(), Lines({Address(1)})) << "what was found before is on the disk";
  EXPECT_EQ(Read(CheckpointFolder() + "URLsNotDownloaded.txt"), (Urls{P(2), P(3), P(4)}));
  EXPECT_EQ(Read(CheckpointFolder() + "Extraction.log")[0],
            CheckpointFolder() + "AllURLList.txt");
  EXPECT_EQ(engine.Frontier().Queue().ToVector(), Urls{P(4)}) << "the run itself goes on as it was";
  EXPECT_FALSE(fs::exists(LogFolder()));

  http.RunUntilIdle();
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});
  EXPECT_FALSE(fs::exists(CheckpointFolder()));
  EXPECT_EQ(EmailFile(), Lines({Address(1), Address(2), Address(3), Address(4), ""}));
}

// Reopening goes on with the addresses EMail.txt holds: an address of the site that the first
// run wrote is not written again when the reopened run finds it once more, and the e-mail list
// shows the first run's addresses, so that it counts the whole run.
TEST_F(ReopenTest, AReopenedRunWritesNoAddressOfTheSiteTwiceAndListsTheWholeRun) {
  const std::string home = "home@site.test";
  std::string links;
  for (int i = 1; i <= 4; ++i) {
    links += "<a href=\"p" + std::to_string(i) + ".htm\">x</a>";
    Page("p" + std::to_string(i) + ".htm", Address(i) + " " + home);
  }
  Page("", links + " " + home);
  const auto twoColumns = [](const std::string& page, const std::string& address) {
    return "\"" + page + "\",\"" + address + "\"";
  };
  struct Case {
    const char* form;
    Urls firstRun;  // EMail.txt after the stop
    Urls whole;     // EMail.txt after the reopened run
    std::string firstPage;  // the list's page of the first run's p1 address
  };
  for (const Case& c :
       {Case{"optSaveEMailsLineByLine",
             {home, Address(1), ""},
             {home, Address(1), "", Address(2), Address(3), Address(4), ""},
             ""},
        Case{"optSaveEMailsCSV",
             {twoColumns(Url(""), home), twoColumns(P(1), Address(1))},
             {twoColumns(Url(""), home), twoColumns(P(1), Address(1)), twoColumns(P(2), Address(2)),
              twoColumns(P(3), Address(3)), twoColumns(P(4), Address(4))},
             P(1)}}) {
    SCOPED_TRACE(c.form);
    fs::remove_all(Folder());
    StartSite(Url(""), {{"txtMaximumThreads", "2"}, {c.form, "1"}});
    http.FinishRequests(2);  // the index and p1 read, p2 and p3 in flight
    engine.StopAndSave();
    http.RunUntilIdle();
    ASSERT_EQ(EmailFile(), Lines(c.firstRun));

    services.Dialog = {};
    rows.clear();
    ASSERT_TRUE(OpenSession(LogFolder() + "Extraction.log"));
    http.RunUntilIdle();
    EXPECT_EQ(EmailFile(), Lines(c.whole));
    Urls listed;
    for (const TAddressRow& row : rows) listed.push_back(row.Address);
    EXPECT_EQ(listed, (Urls{home, Address(1), Address(2), Address(3), Address(4)}));
    EXPECT_EQ(rows[1].PageUrl, c.firstPage);
    EXPECT_EQ(state.EmailCount, 5);
  }
}

// A checkpoint cut at any of its replacements, as a kill would cut it, is the whole checkpoint
// before or the whole one after: never the new seen list beside the old queue.
TEST_F(ReopenTest, ACheckpointCutAtAnyReplacementIsTheWholeOldOrTheWholeNewOne) {
  // A chain of pages, so that the seen list grows with the queue.
  Page("", "<a href=\"p1.htm\">x</a>");
  for (int i = 1; i <= 6; ++i) {
    Page("p" + std::to_string(i) + ".htm", "<a href=\"p" + std::to_string(i + 1) + ".htm\">x</a>");
  }
  StartSite(Url(""));
  http.FinishRequests(2);
  engine.Timer_CheckpointTimer();
  const auto old = quarvel::testing::FolderFiles(CheckpointFolder());
  const fs::path kept = temp.Path() / "old-checkpoint";
  fs::copy(CheckpointFolder(), kept, fs::copy_options::recursive);
  http.FinishRequests(2);
  engine.Timer_CheckpointTimer();
  const auto next = quarvel::testing::FolderFiles(CheckpointFolder());
  ASSERT_NE(next.at("AllURLList.txt"), old.at("AllURLList.txt"));
  ASSERT_NE(next.at("URLsNotDownloaded.txt"), old.at("URLsNotDownloaded.txt"));

  for (int cut = 1;; ++cut) {
    SCOPED_TRACE("cut at replacement " + std::to_string(cut));
    fs::remove_all(CheckpointFolder());
    fs::copy(kept, CheckpointFolder(), fs::copy_options::recursive);
    quarvel::testing::TCutReplacements replacements(cut);
    engine.Timer_CheckpointTimer();  // the cut is an error the timer swallows
    const auto found = quarvel::testing::FolderFiles(CheckpointFolder());
    EXPECT_TRUE(found == old || found == next);
    if (replacements.Calls() < cut) break;  // the write went through uncut
  }
  EXPECT_EQ(quarvel::testing::FolderFiles(CheckpointFolder()), next);
  EXPECT_EQ(Read(CheckpointFolder() + "Extraction.log")[1],
            CheckpointFolder() + "URLsNotDownloaded.txt");
}

}  // namespace
}  // namespace quarvel::crawl::testing
