#include "output/data_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/codepage.h"
#include "base/file_utils.h"
#include "output/run_folder.h"

namespace quarvel::output {
namespace {

namespace fs = std::filesystem;

// Cursor pushes and pops are kept as a balance, so a path that leaves without its pop shows up as
// a depth other than 0, failed writes included.
class RecordingSink : public TDataFileSink {
 public:
  std::uint32_t TickCount() override { return Tick; }
  void PushWaitCursor() override { ++CursorDepth; }
  void PopWaitCursor() override { --CursorDepth; }
  void AddUrlLogLine(const std::string& line) override { Log.push_back(line); }

  // Stands still until a test changes it, so file names built from it can be predicted and two
  // saves at one tick compete for the same name.
  std::uint32_t Tick = 777;
  int CursorDepth = 0;
  std::vector<std::string> Log;
};

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's
    // folders.
    root = fs::temp_directory_path() /
           ("quarvel-h5-output-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // A failed ASSERT in SetUp keeps the test body from running; otherwise folder would still be
    // empty and the file names would land in the current directory.
    ASSERT_TRUE(PrepareRunFolder(state, (root / "run").string()));
    folder = state.DownloadSession.SaveInFolder;
    Change([](state::ExtractionSettings& s) { s.ExtractEmail = true; });
  }
  void TearDown() override {
    // The e-mail file may be read-only or not there at all. The error code overloads keep either
    // case from throwing out of TearDown.
    std::error_code ignored;
    fs::permissions(folder + EmailFileName, fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
  }

  // The run's settings snapshot with one change.
  void Change(const std::function<void(state::ExtractionSettings&)>& change) {
    state::ExtractionSettings settings = *state.Settings;
    change(settings);
    state.Settings = std::make_shared<const state::ExtractionSettings>(std::move(settings));
  }
  void Found(const std::string& address, const std::string& page) {
    pending.PendingEmails.AddUnique(address);
    if (state.Settings->SaveDataInCSV) pending.PendingEmailSources.Add(page);
  }
  bool SaveEmails() {
    return SavePendingList(state, pending, state.DownloadSession.MainURL, folder + EmailFileName,
                           EmailsKind, sink)
        .Ok;
  }
  bool SaveUrls() {
    return SavePendingList(state, pending, state.DownloadSession.MainURL, folder + UrlFileName,
                           UrlsKind, sink)
        .Ok;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root;
  std::string folder;
  state::CrawlState state;
  state::TSitePending pending;
  RecordingSink sink;
};

TEST_F(DataFilesTest, LineByLineBatchesEndWithAnEmptyLine) {
  for (const char* a : {"a1@x.com", "a2@x.com", "a3@x.com", "a2@x.com"}) Found(a, "");
  EXPECT_TRUE(SaveEmails());
  for (const char* a : {"a4@x.com", "a5@x.com"}) Found(a, "");
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + EmailFileName),
            "a1@x.com\r\na2@x.com\r\na3@x.com\r\n\r\na4@x.com\r\na5@x.com\r\n\r\n");
  EXPECT_TRUE(pending.PendingEmails.Empty());
  EXPECT_EQ(sink.CursorDepth, 0);
  // No download running: both writes are end-of-pass writes.
  EXPECT_EQ(sink.Log, (std::vector<std::string>{"|------保存到一个文件 EMAILS -------|",
                                                 "|------保存到一个文件 EMAILS -------|"}));
}

TEST_F(DataFilesTest, TwoColumnFormHasOneLinePerAddress) {
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  state.DownloadSession.RunningThreads = 2;
  Found("a@x.com", "http://x.com/p\"q");
  Found("b@x.com", "http://x.com/contact");
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + EmailFileName),
            "\"http://x.com/p\"q\",\"a@x.com\"\r\n\"http://x.com/contact\",\"b@x.com\"\r\n");
  EXPECT_TRUE(pending.PendingEmailSources.Empty());
  EXPECT_TRUE(sink.Log.empty());  // downloads still running: not the end of a pass
}

TEST_F(DataFilesTest, TwoColumnFormWithoutSourcesUsesTheStartUrl) {
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  state.DownloadSession.MainURL = "http://start.example/";
  pending.PendingEmails.Add("a@x.com");
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + EmailFileName), "\"http://start.example/\",\"a@x.com\"\r\n");

  // One page per site with the lists out of step: one address per line.
  Change([](state::ExtractionSettings& s) { s.ProcessOnlyFirstHTMLPage = true; });
  pending.PendingEmails.Add("b@x.com");
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + EmailFileName),
            "\"http://start.example/\",\"a@x.com\"\r\nb@x.com\r\n\r\n");
}

TEST_F(DataFilesTest, LargeTwoColumnBatchIsWrittenWhole) {
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  std::string expected;
  // The expected text grows along with the list, so a row lost, doubled or out of order among u0
  // to u449 makes the comparison fail.
  for (int i = 0; i < 450; ++i) {
    const std::string address = "u" + std::to_string(i) + "@x.com";
    Found(address, "http://p/" + std::to_string(i));
    expected += "\"http://p/" + std::to_string(i) + "\",\"" + address + "\"\r\n";
  }
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + EmailFileName), expected);
}

TEST_F(DataFilesTest, FilesAreWrittenInTheFileCodePage) {
  base::SetFileCodePage("GB18030");
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  Found("a@x.com", "http://x.com/联系");
  const bool written = SaveEmails();
  // The code page is set outside the fixture's state, so it is taken back right after the save;
  // left in place it would change the bytes later tests in this process read.
  base::SetFileCodePage("");
  EXPECT_TRUE(written);
  EXPECT_EQ(Read(folder + EmailFileName), "\"http://x.com/\xc1\xaa\xcf\xb5\",\"a@x.com\"\r\n");
}

TEST_F(DataFilesTest, UrlFileIsAlwaysOneUrlPerLine) {
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  pending.PendingURLs.Add("http://a.example/");
  pending.PendingURLs.Add("http://b.example/");
  pending.PendingEmailSources.Add("kept for the e-mail batch");
  EXPECT_TRUE(SaveUrls());
  EXPECT_EQ(Read(folder + UrlFileName), "http://a.example/\r\nhttp://b.example/\r\n\r\n");
  EXPECT_TRUE(pending.PendingURLs.Empty());
  EXPECT_EQ(pending.PendingEmailSources.Count(), 1u);
  EXPECT_EQ(sink.Log.back(), "|------保存到一个文件 URLs -------|");
}

TEST_F(DataFilesTest, RotationFollowsWhatTheRunCollects) {
  std::ofstream(folder + EmailFileName) << "old mail\r\n";
  std::ofstream(folder + UrlFileName) << "old url\r\n";
  // With neither kind collected, the files of an earlier run have to stay under their own names.
  Change([](state::ExtractionSettings& s) { s.ExtractEmail = false; });
  Change([](state::ExtractionSettings& s) { s.ExtractExternalURL = false; });
  RotateDataFiles(state, sink);
  EXPECT_TRUE(fs::exists(folder + EmailFileName));
  EXPECT_TRUE(fs::exists(folder + UrlFileName));

  Change([](state::ExtractionSettings& s) { s.ExtractEmail = true; });
  // The tick becomes part of the new name, here "EMail_old_1234.txt". The URL file stays, as its
  // setting is still off.
  sink.Tick = 1234;
  RotateDataFiles(state, sink);
  EXPECT_FALSE(fs::exists(folder + EmailFileName));
  EXPECT_EQ(Read(folder + "EMail_old_1234.txt"), "old mail\r\n");
  EXPECT_TRUE(fs::exists(folder + UrlFileName));

  Change([](state::ExtractionSettings& s) { s.ExtractExternalURL = true; });
  sink.Tick = 99;
  RotateDataFiles(state, sink);
  EXPECT_EQ(Read(folder + "URL_old_99.txt"), "old url\r\n");
}

TEST_F(DataFilesTest, NoEmailFileWhenNothingWasFound) {
  // ExtractEmail is on from SetUp, so the e-mail file is in scope for rotation; with none there,
  // nothing may be renamed or created.
  RotateDataFiles(state, sink);
  EXPECT_FALSE(fs::exists(folder + EmailFileName));
  EXPECT_TRUE(fs::is_empty(folder));
}

// "EMail.txt" held so that it cannot be opened for writing: read-only for an ordinary user;
// root opens read-only files all the same, so there a folder of that name stands in the way.
void MakeUnopenable(const std::string& path) {
  std::ofstream(path) << "";
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The outcome of a real attempt decides, not the user id, so the name ends up blocked whichever
  // account runs the test.
  if (base::CanOpenFile(path)) {
    fs::remove(path);
    fs::create_directory(path);
  }
}

TEST_F(DataFilesTest, UnopenableEmailFileSendsTheBatchToTheSubstitute) {
  MakeUnopenable(folder + EmailFileName);
  Found("a@x.com", "");
  sink.Tick = 5150;
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + "EMAILS_5150.txt"), "a@x.com\r\n\r\n");
  EXPECT_TRUE(pending.PendingEmails.Empty());

  // The substitute name is taken: the tick three times over.
  Found("b@x.com", "");
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + "EMAILS_515051505150.txt"), "b@x.com\r\n\r\n");

  // Once the file is free again, the next batch goes there.
  fs::permissions(folder + EmailFileName, fs::perms::owner_all);
  fs::remove_all(folder + EmailFileName);
  Found("c@x.com", "");
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + EmailFileName), "c@x.com\r\n\r\n");
}

TEST_F(DataFilesTest, BatchThatCannotBeWrittenStaysPendingForTheNextWrite) {
  Change([](state::ExtractionSettings& s) { s.SaveDataInCSV = true; });
  Found("a@x.com", "http://p/1");
  Found("b@x.com", "http://p/2");
  // The run folder disappears for one write (a removed folder stops root as well).
  fs::remove_all(folder);
  EXPECT_FALSE(SaveEmails());
  EXPECT_EQ(pending.PendingEmails.Count(), 2u);
  EXPECT_EQ(pending.PendingEmailSources.Count(), 2u);
  ASSERT_EQ(sink.Log.size(), 2u);
  EXPECT_NE(sink.Log[1].find("无法写入文件 " + folder + EmailFileName), std::string::npos);
  EXPECT_EQ(sink.CursorDepth, 0);

  fs::create_directories(folder);
  Found("c@x.com", "http://p/3");
  EXPECT_TRUE(SaveEmails());
  EXPECT_EQ(Read(folder + EmailFileName),
            "\"http://p/1\",\"a@x.com\"\r\n\"http://p/2\",\"b@x.com\"\r\n"
            "\"http://p/3\",\"c@x.com\"\r\n");
  EXPECT_TRUE(pending.PendingEmails.Empty());
  EXPECT_TRUE(pending.PendingEmailSources.Empty());
}

// The periodic writes put the batch in its file a part at a time: the file reads as one batch,
// and the batch still holds (and de-duplicates) everything since its start.
TEST_F(DataFilesTest, PartsOfABatchReadAsTheWholeBatch) {
  for (const bool twoColumn : {false, true}) {
    SCOPED_TRACE(twoColumn);
    fs::remove(folder + EmailFileName);
    Change([&](state::ExtractionSettings& s) { s.SaveDataInCSV = twoColumn; });
    state::TDownloadSession& s = state.DownloadSession;
    s.RunningThreads = 1;
    const auto part = [&] {
      return SavePendingPart(state, pending, s.MainURL, folder + EmailFileName, EmailsKind,
                             sink)
          .Ok;
    };
    Found("a1@x.com", "http://p/1");
    Found("a2@x.com", "http://p/2");
    EXPECT_TRUE(part());
    const std::string first = twoColumn
                                  ? "\"http://p/1\",\"a1@x.com\"\r\n\"http://p/2\",\"a2@x.com\"\r\n"
                                  : "a1@x.com\r\na2@x.com\r\n";
    EXPECT_EQ(Read(folder + EmailFileName), first);
    EXPECT_TRUE(part()) << "nothing new: nothing written";
    Found("a3@x.com", "http://p/3");
    EXPECT_TRUE(pending.PendingEmails.Contains("a2@x.com")) << "the batch still knows its addresses";
    s.RunningThreads = 0;
    EXPECT_TRUE(SaveEmails());
    EXPECT_EQ(Read(folder + EmailFileName),
              first + (twoColumn ? "\"http://p/3\",\"a3@x.com\"\r\n" : "a3@x.com\r\n\r\n"));
    EXPECT_TRUE(pending.PendingEmails.Empty());
    EXPECT_EQ(pending.PendingEmailsWritten, 0u);
  }
}

TEST_F(DataFilesTest, APartThatCannotBeWrittenIsWrittenWithTheNextOne) {
  state::TDownloadSession& s = state.DownloadSession;
  s.RunningThreads = 1;
  Found("a@x.com", "");
  fs::remove_all(folder);
  EXPECT_FALSE(SavePendingPart(state, pending, s.MainURL, folder + EmailFileName, EmailsKind,
                               sink)
                   .Ok);
  EXPECT_EQ(pending.PendingEmailsWritten, 0u);
  fs::create_directories(folder);
  Found("b@x.com", "");
  EXPECT_TRUE(SavePendingPart(state, pending, s.MainURL, folder + EmailFileName, EmailsKind,
                              sink)
                  .Ok);
  EXPECT_EQ(Read(folder + EmailFileName), "a@x.com\r\nb@x.com\r\n");
  EXPECT_EQ(pending.PendingEmailsWritten, 2u);
}

TEST(RunFolder, IsCreatedWithItsParentsAndEndsInASlash) {
  const fs::path root = fs::temp_directory_path() / ("quarvel-h5-runfolder-" +
                                                     std::to_string(::getpid()));
  fs::remove_all(root);
  state::CrawlState state;
  const std::string text = (root / "a" / "B c").string();
  EXPECT_TRUE(PrepareRunFolder(state, text));
  EXPECT_EQ(state.DownloadSession.SaveInFolder, text + "/");
  EXPECT_TRUE(fs::is_directory(text));

  // A file in the way of the folder: it cannot be created.
  std::ofstream((root / "file").string()) << "x";
  // A path that leads through a regular file cannot become a folder, whatever rights the user has.
  EXPECT_FALSE(PrepareRunFolder(state, (root / "file" / "sub").string()));
  EXPECT_EQ(RunFolderWarning("/x/"), "无法创建文件夹:\r/x/");
  fs::remove_all(root);
}

}  // namespace
}  // namespace quarvel::output
