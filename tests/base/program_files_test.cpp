// Which file the program reads and writes for one of its own files.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_utils.h"
#include "base/program_files.h"
#include "support/temp_folder.h"

namespace quarvel::base {
namespace {

namespace fs = std::filesystem;

// Checks how a program file's name is resolved against two folders: the program's own and the
// user's. Reading prefers the user's copy and otherwise falls back to the program's file; writing
// goes to the user's folder, so the installed files stay unchanged. With no user folder given,
// both use the program's folder. SetUp() creates only the share side, which lets the tests see
// when the user side comes into being.
class ProgramFiles : public quarvel::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directories(folder_ / "share" / "engine");
    Write("share/DomainList.txt", ".com\r\n");
    Write("share/engine/a.txt", "engine a\r\n");
  }
  // Installed: the share folder and a user folder that does not exist yet.
  ProgramFolders Installed() const { return {Path("share/"), Path("user/data/quarvel/")}; }
};

TEST_F(ProgramFiles, ReadsTheProgramsFileUntilTheUserHasACopy) {
  const ProgramFolders folders = Installed();
  EXPECT_EQ(ProgramFileToRead(folders, "DomainList.txt"), Path("share/DomainList.txt"));
  EXPECT_EQ(ProgramFileToRead(folders, "engine/a.txt"), Path("share/engine/a.txt"));
  EXPECT_FALSE(fs::exists(Path("user")));  // reading makes nothing

  // The choice is made file by file: a user copy of engine/a.txt does not hide the installed
  // DomainList.txt.
  fs::create_directories(Path("user/data/quarvel/engine"));
  Write("user/data/quarvel/engine/a.txt", "mine\r\n");
  EXPECT_EQ(ProgramFileToRead(folders, "engine/a.txt"), Path("user/data/quarvel/engine/a.txt"));
  EXPECT_EQ(ProgramFileToRead(folders, "DomainList.txt"), Path("share/DomainList.txt"));
}

TEST_F(ProgramFiles, WritesTheUsersCopyAndMakesItsFolders) {
  const ProgramFolders folders = Installed();
  // Only the folders are made here; the file itself appears with SaveTextFile(), and from then on
  // reading finds it.
  const std::string file = ProgramFileToWrite(folders, "engine/b.txt");
  EXPECT_EQ(file, Path("user/data/quarvel/engine/b.txt"));
  EXPECT_TRUE(fs::is_directory(Path("user/data/quarvel/engine")));
  SaveTextFile(file, ".net");
  EXPECT_EQ(ProgramFileToRead(folders, "engine/b.txt"), file);
  EXPECT_FALSE(fs::exists(Path("share/engine/b.txt")));
}

TEST_F(ProgramFiles, WithoutAUserFolderTheProgramsFolderIsReadAndWritten) {
  const ProgramFolders folders{Path("share/"), {}};
  EXPECT_EQ(ProgramFileToRead(folders, "DomainList.txt"), Path("share/DomainList.txt"));
  EXPECT_EQ(ProgramFileToWrite(folders, "DomainList.txt"), Path("share/DomainList.txt"));
  EXPECT_EQ(ProgramFileToWrite(folders, "engine/new.txt"), Path("share/engine/new.txt"));
}

TEST_F(ProgramFiles, AUserFolderThatCannotBeMadeIsAnError) {
  // A plain file takes the place of the parent folder, so creating the user folder must fail.
  // Reading needs no folder and still falls back.
  Write("blocked", "a file where the user folder should be");
  const ProgramFolders folders{Path("share/"), Path("blocked/quarvel/")};
  EXPECT_THROW(ProgramFileToWrite(folders, "DomainList.txt"), EFileError);
  EXPECT_EQ(ProgramFileToRead(folders, "DomainList.txt"), Path("share/DomainList.txt"));
}

}  // namespace
}  // namespace quarvel::base
