#pragma once
// Services for the settings tests: message boxes, clipboard, clock, tick count, program folder,
// pickers, shell opens and modal showings are set or recorded by the test; nothing is shown.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ui/test_services.h"

namespace quarvel::testing {

struct RecordedMessage {
  std::string Text;
  ui::MsgKind Kind;
};

class RecordingServices : public ui::NullServices {
 public:
  ui::MsgAnswer MessageBox(const std::string& text, ui::MsgKind kind, ui::MsgButtons) override {
    Messages.push_back({text, kind});
    return ui::MsgAnswer::OK;
  }
  std::uint32_t TickCount() override { return Tick; }
  std::chrono::system_clock::time_point WallClock() override { return Clock; }
  std::string ProgramFolder() override { return Folder; }
  std::string UserProgramFolder() override { return UserFolder; }
  std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override {
    return ChosenFolder;
  }
  std::optional<std::string> OpenFileName(const ui::FileDialogRequest& request) override {
    LastFileRequest = request;
    return ChosenFile;
  }
  std::optional<std::string> SaveFileName(ui::FileDialogRequest& request) override {
    LastFileRequest = request;
    return ChosenSaveFile;
  }
  bool ShellOpen(const std::string& target) override {
    ShellOpened.push_back(target);
    return true;
  }
  void ProcessMessages() override {
    if (WhileProcessing) WhileProcessing();
  }
  // Shows the form, lets Modal play its user, and hides it again.
  ui::ModalResult ShowModal(ui::Form& form) override {
    form.DoShow();
    if (Modal) Modal(form);
    form.SetVisible(false);
    return form.GetModalResult();
  }

  std::vector<RecordedMessage> Messages;
  std::uint32_t Tick = 4242;
  // 2026-03-04 05:06:07 UTC.
  std::chrono::system_clock::time_point Clock =
      std::chrono::system_clock::from_time_t(1772600767);
  std::string Folder = "/nonexistent-program-folder/";
  std::string UserFolder;  // empty: the program writes into Folder
  std::optional<std::string> ChosenFolder;
  std::optional<std::string> ChosenFile;
  ui::FileDialogRequest LastFileRequest;
  std::optional<std::string> ChosenSaveFile;
  std::vector<std::string> ShellOpened;
  std::function<void()> WhileProcessing;
  std::function<void(ui::Form&)> Modal;
};

// A fresh, empty folder under the system's temporary folder, removed again at the end.
class TempFolder {
 public:
  TempFolder() {
    Path = std::filesystem::temp_directory_path() /
           ("quarvel-h5-" + std::to_string(::getpid()) + "-" + std::to_string(++Count()));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  std::string Slash() const { return Path.string() + "/"; }
  std::filesystem::path Path;

 private:
  static int& Count() {
    static int count = 0;
    return count;
  }
};

}  // namespace quarvel::testing
