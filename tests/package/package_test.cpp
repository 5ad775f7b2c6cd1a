// The .deb as a user gets it: unpacked into a scratch root (dpkg-deb -x), its programs run from
// there with a home folder of the test's own. The share folder must stay as the package left it;
// what the program writes goes to the user's data folder.

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "platform/headless_services.h"
#include "platform/system_info.h"
#include "settings/domain_list.h"
#include "settings/new_session_form.h"
#include "state/crawl_state.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace quarvel::package {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is, since the tests compare line ends too. A file that can't be
// opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every entry under a folder with its size and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are listed with size 0 but with their own time, so a file added to or removed from a
    // folder shows there as well. A file rewritten with the same length shows by its time.
    const auto stamp = entry.last_write_time().time_since_epoch().count();
    const auto size = entry.is_regular_file() ? entry.file_size() : 0;
    // Relative names as keys of a sorted map make two snapshots comparable with ==, whatever order
    // the file system lists its entries in.
    entries[fs::relative(entry.path(), folder).string()] =
        std::to_string(size) + " " + std::to_string(stamp);
  }
  return entries;
}

struct TResult {
  // Stays -1 when a program times out, does not start or crashes, so it can't be taken for a
  // successful end.
  int Status = -1;
  std::string Out, Err;
};

class PackageTest : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    // The base class comes first because folder_ is used from here on.
    TempFolderTest::SetUp();
    fs::create_directories(folder_ / "home");
    root = folder_ / "root";
    // A failed unpack ends SetUp with a fatal failure, and GoogleTest then does not run the test
    // body. Each test unpacks the package again, so changes made by one can't reach the next.
    ASSERT_EQ(Run("dpkg-deb", {"-x", QUARVEL_DEB_FILE, QString::fromStdString(root.string())})
                  .Status,
              0);
    share = root / "usr/share/quarvel";
    // Just the path is set here, and the folder is not created: one test checks that a run leaves
    // it missing.
    userCopies = folder_ / "home/.local/share/quarvel";
  }
  // Runs a program as a user of the unpacked package would: no QUARVEL_HOME, a home, settings
  // and data root of the test's own.
  TResult Run(const QString& program, const QStringList& arguments) const {
    // Starts from the real environment because dpkg-deb is looked up through PATH. With
    // XDG_DATA_HOME removed, the user's data folder is the standard .local/share under HOME, which
    // is where userCopies points.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QUARVEL_HOME");
    env.remove("XDG_DATA_HOME");
    env.insert("HOME", QString::fromStdString((folder_ / "home").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((folder_ / "config").string()));
    env.insert("QUARVEL_DATA_ROOT", QString::fromStdString((folder_ / "data").string()));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    TResult result;
    // Also false when the program could not be started at all. After kill() a second wait lets the
    // process end before the QProcess object is destroyed.
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      ADD_FAILURE() << program.toStdString() << " did not end";
      return result;
    }
    // The exit code means nothing after a crash, so such an end is reported as -1.
    result.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput().toStdString();
    result.Err = process.readAllStandardError().toStdString();
    return result;
  }
  TResult RunInstalled(const std::string& program, const QStringList& arguments) const {
    // The full path makes sure the unpacked program runs, not one of the same name found through
    // PATH.
    return Run(QString::fromStdString((root / "usr/bin" / program).string()), arguments);
  }

  fs::path root, share, userCopies;
};

TEST_F(PackageTest, ControlFieldsComeFromTheProjectAndTheLibrariesLinked) {
  // Asked for several fields, dpkg-deb prints each as "Name: value"; for a single field it would
  // print the bare value, and the searches below would not match.
  const TResult fields = Run("dpkg-deb", {"-f", QUARVEL_DEB_FILE, "Package", "Version", "Depends"});
  ASSERT_EQ(fields.Status, 0) << fields.Err;
  EXPECT_NE(fields.Out.find("Package: quarvel\n"), std::string::npos) << fields.Out;
  EXPECT_NE(fields.Out.find(std::string("Version: ") + QUARVEL_VERSION + "\n"), std::string::npos)
      << fields.Out;
  // The text stops at "(>=" so that the minimum version may differ from one build machine to
  // another, while a dependency without any minimum still fails. The plugin package is looked up
  // by name alone.
  for (const char* dependency :
       {"libc6 (>=", "libstdc++6 (>=", "libcurl4 (>=", "libqt6core6 (>=", "libqt6widgets6 (>=",
        "qt6-qpa-plugins"}) {
    EXPECT_NE(fields.Out.find(dependency), std::string::npos) << dependency << " in " << fields.Out;
  }
}

TEST_F(PackageTest, LaysOutProgramsDataFolderMenuEntryAndIcon) {
  for (const char* file :
       {"usr/bin/quarvel", "usr/bin/quarvel-cli", "usr/share/applications/quarvel.desktop",
        "usr/share/icons/hicolor/scalable/apps/quarvel.svg",
        "usr/share/icons/hicolor/48x48/apps/quarvel.png", "usr/share/man/man1/quarvel.1.gz",
        "usr/share/man/man1/quarvel-cli.1.gz", "usr/share/doc/quarvel/copyright",
        "usr/share/doc/quarvel/changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  }
  // The whole data folder, whatever it holds.
  int dataFiles = 0;
  // The list comes from the source folder, so a new data file is checked without a change here.
  // The build script at the top is skipped, and must not be in the package either.
  for (const auto& entry : fs::recursive_directory_iterator(QUARVEL_DATA_SOURCE_DIR)) {
    const fs::path name = fs::relative(entry.path(), QUARVEL_DATA_SOURCE_DIR);
    if (!entry.is_regular_file() || name == "CMakeLists.txt") continue;
    ++dataFiles;
    EXPECT_EQ(ReadFile(share / name), ReadFile(entry.path())) << name;
  }
  // Without this an empty or wrong source folder would pass, because the loop would compare
  // nothing.
  EXPECT_GT(dataFiles, 0);
  EXPECT_FALSE(fs::exists(share / "CMakeLists.txt"));
}

TEST_F(PackageTest, ProgramsTellTheirVersionWithoutADisplay) {
  for (const std::string program : {"quarvel", "quarvel-cli"}) {
    const TResult version = RunInstalled(program, {"--version"});
    EXPECT_EQ(version.Status, 0) << version.Err;
    EXPECT_EQ(version.Out, program + " " + QUARVEL_VERSION + "\n");
  }
}

TEST_F(PackageTest, ExtractionWritesNothingIntoTheShareFolder) {
  // Covers all of usr, programs included, not just the share folder.
  const auto before = Snapshot(root / "usr");
  testing::TestServer server(testing::TestServer::SiteFolder("basic"));
  const fs::path folder = folder_ / "data/run";
  const TResult run = RunInstalled(
      "quarvel-cli", {"--site", QString::fromStdString(server.Url("/")), "--pages", "1",
                      "--folder", QString::fromStdString(folder.string()), "--set",
                      "optSaveEMailsLineByLine=1", "--set",
                      // the fixture's ".example" domain is no registrable one
                      "chkRefuseJunkAddresses=0"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("done: 1 addresses, 1 pages"), std::string::npos) << run.Out;
  EXPECT_EQ(ReadFile(folder / "EMail.txt"), "info@basic.example\r\n\r\n");  // as a run writes it
  // Times are compared too, so even rewriting a file with the same bytes would fail.
  EXPECT_EQ(Snapshot(root / "usr"), before);
  EXPECT_FALSE(fs::exists(userCopies));  // a run writes no program file
}

// The save button of the dialog on the folders the unpacked programs find for themselves.
TEST_F(PackageTest, SavedDomainListBecomesTheUsersCopy) {
  // The folders are looked up in this process, which the environment made by Run does not reach.
  // The variable is needed just for that one call.
  setenv("XDG_DATA_HOME", (folder_ / "home/.local/share").c_str(), 1);
  const base::ProgramFolders folders = platform::ProgramFoldersBeside((root / "usr/bin").string());
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folders.Program, share.string() + "/");
  EXPECT_EQ(folders.User, userCopies.string() + "/");

  const auto before = Snapshot(root / "usr");
  platform::HeadlessServices services;
  services.SetProgramFolders(folders);
  state::CrawlState state;
  settings::TNewSessionForm dialog(services, state, (folder_ / "data").string() + "/");
  // The user has no copy yet, so the dialog shows the list that came with the package.
  EXPECT_EQ(dialog.memDomainList.Text(), base::LoadTextFile((share / "DomainList.txt").string()));
  // The text has no line end after its last line; the saved file gets one, as the comparison below
  // shows.
  dialog.memDomainList.SetText(".com\r\n.example");
  dialog.btnSaveDomainList.Click();
  ASSERT_EQ(services.Messages().back().Text, "当前域列表已被保存!");

  EXPECT_EQ(ReadFile(userCopies / settings::DomainListFileName), ".com\r\n.example\r\n");
  EXPECT_EQ(Snapshot(root / "usr"), before);
  // A second dialog on the same folders has to prefer the user's copy to the package's list, which
  // is still there unchanged.
  settings::TNewSessionForm next(services, state, (folder_ / "data").string() + "/");
  EXPECT_EQ(next.memDomainList.Lines(), (std::vector<std::string>{".com", ".example"}));
}

}  // namespace
}  // namespace quarvel::package
