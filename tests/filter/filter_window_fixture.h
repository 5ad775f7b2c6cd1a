#pragma once
// The filter tool window on the headless services, beside a stand-in for the main window's
// e-mail list. The program folder (where "EmailFilter.txt" goes) is a fresh folder per test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <array>
#include <functional>
#include <memory>

#include "filter/email_filter_main.h"
#include "platform/headless_services.h"
#include "support/temp_folder.h"

namespace quarvel::filter::testing {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "quarvel_filter_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Headless services that let a test act while the program processes pending messages, as a
// user's click would arrive then.
class TScriptedServices : public platform::HeadlessServices {
 public:
  void ProcessMessages() override {
    ++Rounds;
    if (DuringMessages) DuringMessages(Rounds);
    HeadlessServices::ProcessMessages();
  }
  std::function<void(int round)> DuringMessages;
  int Rounds = 0;
};

using TRow = std::array<const char*, 3>;

class FilterWindowTest : public quarvel::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    EnsureApplication();
    services_.SetProgramFolder(folder_.string() + "/");
  }
  void TearDown() override {
    form_.reset();
    TempFolderTest::TearDown();
  }

  // Opens the window and lets its timer import the main list, as half a second later.
  TFrmEmailFilterMain& Open() {
    form_ = std::make_unique<TFrmEmailFilterMain>(
        services_, TMainEmailList{mainList_, [this] { ++countRefreshes_; }, windowOpen_});
    form_->FormCreate();
    form_->Timer1Timer();
    return *form_;
  }

  static void AddRows(ui::ListView& list, std::initializer_list<TRow> rows) {
    for (const TRow& row : rows) list.Add(row[0], {row[1], row[2]});
  }
  static std::vector<std::string> Column(const ui::ListView& list, std::size_t column) {
    std::vector<std::string> texts;
    for (const ui::ListItem& item : list.Items()) texts.push_back(item.Column(column));
    return texts;
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : services_.Messages()) texts.push_back(message.Text);
    return texts;
  }
  // Answers the options dialog: sets it up with `choose`, then confirms it.
  void QueueOptions(const std::function<void(TFrmOptions&)>& choose) {
    services_.QueueModal("FrmOptions", [choose](ui::Form& form) {
      auto& dialog = static_cast<TFrmOptions&>(form);
      choose(dialog);
      dialog.BitBtn1.Click();
      return ui::ModalResult::None;
    });
  }

  TScriptedServices services_;
  ui::ListView mainList_{nullptr, "ListView_Email"};
  bool windowOpen_ = false;
  int countRefreshes_ = 0;
  std::unique_ptr<TFrmEmailFilterMain> form_;
};

}  // namespace quarvel::filter::testing
