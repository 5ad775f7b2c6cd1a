// The files of the extraction log and of a run's checkpoint: replaced whole or not at all, and
// a checkpoint that no running program holds is what a run the program died in leaves.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "output/atomic_files.h"
#include "output/folder_sets.h"
#include "output/run_checkpoint.h"
#include "support/cut_writes.h"

namespace quarvel::output {
namespace {

namespace fs = std::filesystem;

class LogFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("quarvel-logfiles-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A run folder under root with a checkpoint log, and its lock file when locked.
  std::string Checkpoint(const std::string& run, bool lockFile) {
    const fs::path folder = root / run / CheckpointFolderName;
    fs::create_directories(folder);
    std::ofstream(folder / "Extraction.log") << "log";
    if (lockFile) std::ofstream(folder / CheckpointLockName) << "";
    return (folder / "Extraction.log").string();
  }

  fs::path root;
};

TEST_F(LogFilesTest, FilesAreReplacedTogetherOrNotAtAll) {
  const std::string a = (root / "a.txt").string();
  const std::string b = (root / "b.txt").string();
  std::ofstream(a) << "old a";
  std::ofstream(b) << "old b";
  std::vector<std::size_t> progress;
  EXPECT_TRUE(ReplaceTextFiles({{a, {"new", "a"}}, {b, {}}},
                               [&](std::size_t n) { progress.push_back(n); })
                  .Ok);
  EXPECT_EQ(Read(a), "new\r\na\r\n");
  EXPECT_EQ(Read(b), "");
  EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2}));

  // The second file cannot be written: the first keeps its old self, no temporary file stays.
  const TWriteResult failed =
      ReplaceTextFiles({{a, {"newer"}}, {(root / "gone" / "c.txt").string(), {"c"}}});
  EXPECT_FALSE(failed.Ok);
  EXPECT_EQ(failed.Target, (root / "gone" / "c.txt").string());
  EXPECT_FALSE(failed.Reason.empty());
  EXPECT_EQ(Read(a), "new\r\na\r\n");
  EXPECT_FALSE(fs::exists(a + ".tmp"));
}

// A folder's files replaced as one set: cut at any replacement, as a kill would cut the write,
// the folder holds the whole old set or the whole new one (or, where the file system cannot
// exchange two names, for one moment none); once done it holds the new set under the same
// names, and nothing is left beside it.
TEST_F(LogFilesTest, AFolderOfFilesIsReplacedAsOneSetWhereverTheWriteIsCut) {
  const std::string folder = (root / "Extraction_log").string() + "/";
  const auto set = [&](const std::string& generation, bool extra) {
    std::vector<TTextFileContent> files{{folder + "AllURLList.txt", {generation + " seen"}},
                                        {folder + "URLsNotDownloaded.txt", {generation + " queue"}},
                                        {folder + "Extraction.log", {generation + " log"}}};
    if (extra) files.insert(files.begin() + 2, {folder + "ISDNL.txt", {generation + " hosts"}});
    return files;
  };
  ASSERT_TRUE(ReplaceFolderFiles(folder, set("new", false)).Ok);
  const auto next = testing::FolderFiles(folder);
  ASSERT_TRUE(ReplaceFolderFiles(folder, set("old", true)).Ok);
  const auto old = testing::FolderFiles(folder);
  EXPECT_EQ(old.size(), 4u);

  for (const bool unsupported : {false, true}) {
    for (int cut = 1;; ++cut) {
      SCOPED_TRACE((unsupported ? "no exchange, cut at " : "cut at ") + std::to_string(cut));
      ASSERT_TRUE(ReplaceFolderFiles(folder, set("old", true)).Ok);
      testing::TCutReplacements replacements(cut, unsupported);
      bool done = false;
      try {
        done = ReplaceFolderFiles(folder, set("new", false)).Ok;
      } catch (const testing::TWriteCut&) {
      }
      const auto found = testing::FolderFiles(folder);
      EXPECT_TRUE(found == old || found == next || (unsupported && !fs::exists(folder)));
      if (done) {
        EXPECT_EQ(found, next);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(root)) {
          beside.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(beside, std::vector<std::string>{"Extraction_log"});
        break;
      }
    }
  }

  // A write that fails at any replacement leaves the old set and says why; the leftovers of a
  // cut write are cleared first.
  for (int failing = 1; failing <= 4; ++failing) {  // three files, then the exchange
    SCOPED_TRACE("failing replacement " + std::to_string(failing));
    ASSERT_TRUE(ReplaceFolderFiles(folder, set("old", true)).Ok);
    fs::create_directories(root / ".Extraction_log.new" / "AllURLList.txt.tmp");
    testing::TCutReplacements replacements(failing, false, ENOSPC);
    const TWriteResult failed = ReplaceFolderFiles(folder, set("new", false));
    EXPECT_FALSE(failed.Ok);
    EXPECT_EQ(failed.Reason, std::strerror(ENOSPC));
    EXPECT_EQ(testing::FolderFiles(folder), old);
  }
}

TEST_F(LogFilesTest, UnfinishedRunsAreCheckpointsWithALockNobodyHolds) {
  const std::string crashed = Checkpoint("crashed", true);
  Checkpoint("forgotten", false);
  const std::string running = Checkpoint("running", true);
  TCheckpointLock lock;
  std::string reason;
  ASSERT_TRUE(lock.Hold(fs::path(running).parent_path().string() + "/", reason)) << reason;

  EXPECT_EQ(UnfinishedRuns(root.string() + "/"), std::vector<std::string>{crashed});
  // A second program cannot take the lock of a run that goes on.
  TCheckpointLock other;
  EXPECT_FALSE(other.Hold(fs::path(running).parent_path().string() + "/", reason));

  lock.Release();
  EXPECT_EQ(UnfinishedRuns(root.string() + "/").size(), 2u) << "its program let it go";
  ForgetUnfinishedRun(crashed);
  EXPECT_EQ(UnfinishedRuns(root.string() + "/"), std::vector<std::string>{running});
  EXPECT_TRUE(fs::exists(crashed)) << "the log stays for 打开搜集";

  RemoveCheckpoint((root / "running").string() + "/");
  EXPECT_FALSE(fs::exists(root / "running" / CheckpointFolderName));
  EXPECT_TRUE(UnfinishedRuns(root.string() + "/").empty());
}

// A list of millions of entries is given line by line as the file is written, never copied
// into one text; the file is the same as from its lines.
TEST_F(LogFilesTest, AListGivenLineByLineIsWrittenAsItsLinesWouldBe) {
  const std::string streamed = (root / "streamed.txt").string();
  const std::string listed = (root / "listed.txt").string();
  std::vector<std::string> lines;
  for (int i = 0; i < 60000; ++i) lines.push_back("http://site.test/p" + std::to_string(i) + ".htm");
  lines.push_back("");
  lines.push_back("\xE4\xB8\xAD\xE6\x96\x87");
  int asked = 0;
  const TLineSource source = [&](const TLineWriter& write) {
    ++asked;
    for (const std::string& line : lines) write(line);
  };
  ASSERT_TRUE(ReplaceTextFiles({{streamed, {}, source}, {listed, lines}}).Ok);
  EXPECT_EQ(asked, 1);
  const std::string bytes = Read(streamed);
  EXPECT_GT(bytes.size(), 1024u * 1024u) << "more than a few blocks";
  EXPECT_EQ(bytes, Read(listed));
  EXPECT_TRUE(bytes.starts_with("http://site.test/p0.htm\r\nhttp://site.test/p1.htm\r\n"));
  EXPECT_TRUE(bytes.ends_with("\r\n\r\n\xE4\xB8\xAD\xE6\x96\x87\r\n"));
}

}  // namespace
}  // namespace quarvel::output
