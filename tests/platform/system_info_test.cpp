// Where the program finds its files: installed beside a share folder, or in its build folder.
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace quarvel::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using ProgramFoldersTest = quarvel::testing::TempFolderTest;

TEST_F(ProgramFoldersTest, InstalledProgramReadsShareAndWritesTheUsersDataFolder) {
  fs::create_directories(folder_ / "usr/bin");
  fs::create_directories(folder_ / "usr/share/quarvel");
  ScopedEnv data("XDG_DATA_HOME", Path("data").c_str());
  const base::ProgramFolders folders = ProgramFoldersBeside(Path("usr/bin"));
  EXPECT_EQ(folders.Program, Path("usr/share/quarvel/"));
  EXPECT_EQ(folders.User, Path("data/quarvel/"));
  EXPECT_FALSE(fs::exists(Path("data")));  // made on the first write, not before

  ScopedEnv noData("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", Path("home").c_str());
  EXPECT_EQ(ProgramFoldersBeside(Path("usr/bin")).User, Path("home/.local/share/quarvel/"));
}

TEST_F(ProgramFoldersTest, ProgramInItsBuildFolderReadsAndWritesThere) {
  fs::create_directories(folder_ / "build/bin");
  const base::ProgramFolders folders = ProgramFoldersBeside(Path("build/bin"));
  EXPECT_EQ(folders.Program, Path("build/bin/"));
  EXPECT_EQ(folders.User, "");
}

}  // namespace
}  // namespace quarvel::platform
