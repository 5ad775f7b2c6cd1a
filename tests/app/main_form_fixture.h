/*
 * Sets up a form test in two stages. SetUp prepares the folder, the environment variable and the
 * work area, and Create() then builds the form, so stored settings have to be written between the
 * two. The services work in both directions: tests queue answers and dialogs in them before an
 * action and read the recorded messages and opened paths after it. TearDown destroys the form
 * before it removes the folder.
 */
#pragma once
// The pure main window on the headless services: a fresh data root and settings per test, a
// QCoreApplication for the event processing the form asks for.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "base/registry.h"
#include "platform/headless_services.h"

namespace quarvel::app::testing {

inline QCoreApplication& EnsureApplication() {
  // QCoreApplication keeps references to argc and argv, so both are static and outlive this call.
  static int argc = 1;
  static char name[] = "quarvel_app_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* application =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return application ? *application : *QCoreApplication::instance();
}

class MainFormTest : public ::testing::Test {
 public:
  // Stored values, written before the form is created.
  base::SettingsStore& Store() { return services_.Settings(); }
  void StoreInteger(const std::string& name, int value) {
    base::RegWriteInteger(Store(), base::SettingsKey, name, true, value);
  }
  void StoreBool(const std::string& name, bool value) {
    base::RegWriteBool(Store(), base::SettingsKey, name, true, value);
  }

 protected:
  void SetUp() override {
    EnsureApplication();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name form the folder name, so different tests do not share files; leftovers
    // of an earlier run are removed first.
    root_ = std::filesystem::temp_directory_path() /
            (std::string("quarvel-app-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    setenv("QUARVEL_DATA_ROOT", root_.c_str(), 1);
    services_.SetWorkArea({0, 0, 1920, 1080});
  }
  void TearDown() override {
    form_.reset();
    std::filesystem::remove_all(root_);
  }

  // A second call replaces the form, and references to the previous one become invalid.
  TMainForm& Create() {
    form_ = std::make_unique<TMainForm>(services_);
    form_->FormCreate();
    return *form_;
  }

  // Rows of the e-mail list: address, page URL, title.
  void AddEmails(std::initializer_list<std::array<const char*, 3>> rows) {
    for (const auto& row : rows) form_->ListView_Email.Add(row[0], {row[1], row[2]});
  }
  std::vector<std::string> EmailColumn(std::size_t column) const {
    std::vector<std::string> texts;
    for (const auto& item : form_->ListView_Email.Items()) texts.push_back(item.Column(column));
    return texts;
  }
  const platform::MessageRecord& LastMessage() const {
    EXPECT_FALSE(services_.Messages().empty());
    return services_.Messages().back();
  }

  std::filesystem::path root_;
  platform::HeadlessServices services_;
  // Declared after services_, which the form is built on, so it is also destroyed first.
  std::unique_ptr<TMainForm> form_;
};

}  // namespace quarvel::app::testing
