// One run per run folder: a run holds its folder from its start to its end, and a second run
// into the same folder is refused before it writes anything.

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "output/data_folder.h"
#include "output/run_checkpoint.h"

namespace quarvel::crawl::testing {
namespace {

namespace fs = std::filesystem;

class RunFolderLockTest : public EngineTest {
 protected:
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(RunFolderLockTest, ASecondRunIntoAFolderThatARunHoldsIsRefusedByName) {
  fs::create_directories(Folder());
  std::ofstream(Folder() + "EMail.txt") << "first@site.test\r\n";
  output::TRunFolderLock otherRun;  // a run of another program in the same folder
  ASSERT_TRUE(otherRun.Hold(Folder()));

  LinkedPages(2);
  StartSite(Url(""));
  EXPECT_EQ(services.Messages, std::vector<std::string>{"此文件夹正被另一个搜集使用:\r" + Folder()});
  EXPECT_FALSE(engine.RunInProgress());
  EXPECT_TRUE(http.Requested().empty());
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"EMail.txt"}) << "nothing set aside or added";

  // Once the other run has ended, the folder is free; while this run goes on, it holds it.
  otherRun.Release();
  services.Messages.clear();
  StartSite(Url(""));
  EXPECT_TRUE(engine.RunInProgress());
  EXPECT_TRUE(services.Messages.empty());
  output::TRunFolderLock second;
  EXPECT_FALSE(second.Hold(Folder()));
  // Another program's start-up tidying leaves the folder of a run that has written nothing yet.
  fs::remove(Folder() + "EMail.txt");
  output::RemoveEmptyDataFolders(temp.Path().string() + "/", services);
  EXPECT_TRUE(fs::is_directory(Folder()));
  http.RunUntilIdle();
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});
  EXPECT_TRUE(second.Hold(Folder())) << "the ended run let its folder go";
}

}  // namespace
}  // namespace quarvel::crawl::testing
