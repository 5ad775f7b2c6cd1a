// The settings file: registry semantics over QSettings, value types kept across a restart.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "base/registry.h"
#include "platform/qsettings_store.h"

namespace quarvel::platform {
namespace {

using base::SettingsKey;

// Gives each test a settings file of its own, named after the test. It is removed before the test
// as well as after, since a run that broke off may have left one behind.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    file_ = QString::fromStdString(
        (std::filesystem::temp_directory_path() /
         (std::string("quarvel-settings-") + info->name() + ".conf"))
            .string());
    QFile::remove(file_);
  }
  void TearDown() override { QFile::remove(file_); }
  QString file_;
};

TEST_F(SettingsStoreTest, ValuesKeepTheirTypesAcrossARestart) {
  // Backslashes, quotes, line ends, a tab and non-ASCII text: characters that a line-based
  // settings file has to escape to give back unchanged.
  const std::string awkward = "C:\\数据\\\"quoted\"\r\nnext\tline";
  {
    // The block ends the first store's life, so the second one can only know the values from the
    // file.
    QSettingsStore store(file_);
    base::RegWriteInteger(store, base::SettingsKey, "Left", true, -12);
    base::RegWriteString(store, base::SettingsKey, "ProxyPort", true, "8080");
    base::RegWriteString(store, base::SettingsKey, "LastSavedFile", true, awkward);
    base::RegWriteBool(store, base::SettingsKey, "Maximized", true, true);
  }
  QSettingsStore store(file_);
  EXPECT_EQ(base::RegReadInteger(store, base::SettingsKey, "Left"), -12);
  EXPECT_EQ(base::RegReadString(store, base::SettingsKey, "LastSavedFile"), awkward);
  EXPECT_TRUE(base::RegReadBool(store, base::SettingsKey, "Maximized"));
  // A text that looks like a number stays a text.
  EXPECT_EQ(base::RegReadString(store, base::SettingsKey, "ProxyPort"), "8080");
  // No conversion takes place: the text "8080" read as an integer throws, and so does a value
  // missing from an existing key.
  EXPECT_THROW(base::RegReadInteger(store, base::SettingsKey, "ProxyPort"),
               base::ERegistryException);
  EXPECT_THROW(base::RegReadInteger(store, base::SettingsKey, "Missing"),
               base::ERegistryException);
}

// A value edited by hand into neither form is still there, as the text it reads: a number read
// from it fails as any text would (and the reader takes its default with a warning), a text read
// gets it as written.
TEST_F(SettingsStoreTest, AValueOfNeitherFormReadsAsItsText) {
  {
    QFile file(file_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[2.1]\nMaxThreads=text\nLeft=dword:12x\nProxyAddress=proxy.example\n");
  }
  QSettingsStore store(file_);
  EXPECT_THROW(base::RegReadInteger(store, base::SettingsKey, "MaxThreads"),
               base::ERegistryException);
  EXPECT_THROW(base::RegReadInteger(store, base::SettingsKey, "Left"), base::ERegistryException);
  EXPECT_EQ(base::RegReadString(store, base::SettingsKey, "Left"), "dword:12x");
  EXPECT_EQ(base::RegReadString(store, base::SettingsKey, "ProxyAddress"), "proxy.example");
}

// While the key itself is absent, reads give defaults (-1, false, empty text) instead of throwing.
TEST_F(SettingsStoreTest, ReadsNeverCreateTheKey) {
  QSettingsStore store(file_);
  EXPECT_FALSE(store.KeyExists(base::SettingsKey));
  EXPECT_EQ(base::RegReadInteger(store, base::SettingsKey, "Left"), -1);
  EXPECT_FALSE(base::RegReadBool(store, base::SettingsKey, "Maximized"));
  EXPECT_EQ(base::RegReadString(store, base::SettingsKey, "LastSavedFile"), "");
  // With the create flag false and no key present, the write is dropped.
  base::RegWriteInteger(store, base::SettingsKey, "Left", false, 5);  // without creating
  // Writes out anything pending; otherwise the missing file would not prove that nothing was
  // stored.
  store.Sync();
  EXPECT_FALSE(store.KeyExists(base::SettingsKey));
  EXPECT_FALSE(QFile::exists(file_));

  base::RegWriteInteger(store, base::SettingsKey, "Left", true, 5);
  EXPECT_TRUE(store.KeyExists(base::SettingsKey));
}

TEST_F(SettingsStoreTest, TheProgramsKeyIsGroupTwoPointOne) {
  // The path up to the program's name is cut off, and a subkey's backslash becomes a slash.
  EXPECT_EQ(QSettingsStore::GroupOf(base::SettingsKey), "2.1");
  EXPECT_EQ(QSettingsStore::GroupOf("SOFTWARE\\Morvane Software\\QVL\\2.1\\Filter"), "2.1/Filter");
  {
    QSettingsStore store(file_);
    base::RegWriteInteger(store, base::SettingsKey, "Width", true, 800);
  }
  QFile file(file_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Pins the exact file format: an integer is written as decimal digits behind a dword: tag.
  EXPECT_EQ(file.readAll().toStdString(), "[2.1]\nWidth=dword:800\n");
}

}  // namespace
}  // namespace quarvel::platform
