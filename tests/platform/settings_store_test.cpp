// The settings file: registry semantics over QSettings, value types kept across a restart.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "analysis/registry.h"
#include "platform/qsettings_store.h"

namespace quarvel::platform {
namespace {

using analysis::SettingsKey;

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
  const std::string awkward = "C:\\数据\\\"quoted\"\r\nnext\tline";
  {
    QSettingsStore store(file_);
    analysis::RegWriteInteger(store, SettingsKey, "Left", true, -12);
    analysis::RegWriteString(store, SettingsKey, "ProxyPort", true, "8080");
    analysis::RegWriteString(store, SettingsKey, "LastSavedFile", true, awkward);
    analysis::RegWriteBool(store, SettingsKey, "Maximized", true, true);
  }
  QSettingsStore store(file_);
  EXPECT_EQ(analysis::RegReadInteger(store, SettingsKey, "Left"), -12);
  EXPECT_EQ(analysis::RegReadString(store, SettingsKey, "LastSavedFile"), awkward);
  EXPECT_TRUE(analysis::RegReadBool(store, SettingsKey, "Maximized"));
  // A text that looks like a number stays a text.
  EXPECT_EQ(analysis::RegReadString(store, SettingsKey, "ProxyPort"), "8080");
  EXPECT_THROW(analysis::RegReadInteger(store, SettingsKey, "ProxyPort"),
               analysis::ERegistryException);
  EXPECT_THROW(analysis::RegReadInteger(store, SettingsKey, "Missing"),
               analysis::ERegistryException);
}

TEST_F(SettingsStoreTest, ReadsNeverCreateTheKey) {
  QSettingsStore store(file_);
  EXPECT_FALSE(store.KeyExists(SettingsKey));
  EXPECT_EQ(analysis::RegReadInteger(store, SettingsKey, "Left"), -1);
  EXPECT_FALSE(analysis::RegReadBool(store, SettingsKey, "Maximized"));
  EXPECT_EQ(analysis::RegReadString(store, SettingsKey, "LastSavedFile"), "");
  analysis::RegWriteInteger(store, SettingsKey, "Left", false, 5);  // without creating
  store.Sync();
  EXPECT_FALSE(store.KeyExists(SettingsKey));
  EXPECT_FALSE(QFile::exists(file_));

  analysis::RegWriteInteger(store, SettingsKey, "Left", true, 5);
  EXPECT_TRUE(store.KeyExists(SettingsKey));
}

TEST_F(SettingsStoreTest, TheProgramsKeyIsGroupTwoPointOne) {
  EXPECT_EQ(QSettingsStore::GroupOf(SettingsKey), "2.1");
  EXPECT_EQ(QSettingsStore::GroupOf("SOFTWARE\\Morvane Software\\QVL\\2.1\\Filter"), "2.1/Filter");
  {
    QSettingsStore store(file_);
    analysis::RegWriteInteger(store, SettingsKey, "Width", true, 800);
  }
  QFile file(file_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "[2.1]\nWidth=dword:800\n");
}

}  // namespace
}  // namespace quarvel::platform
