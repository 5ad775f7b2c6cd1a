/*
 * Lets a Form and its controls be built and driven without a window or an event loop. Dialogs
 * return at once with a fixed answer, time stands still, and posted work runs inside the call.
 * Just the clipboard and the settings hold state, separately for each instance.
 */
#pragma once
// Services that do nothing, for tests of the bare component layer (no Qt needed).
#include "base/memory_settings_store.h"
#include "ui/services.h"

namespace quarvel::ui {

class NullServices : public Services {
 public:
  void ProcessMessages() override {}
  MsgAnswer MessageBox(const std::string&, MsgKind, MsgButtons) override { return MsgAnswer::OK; }
  ModalResult ShowModal(Form&) override { return ModalResult::Cancel; }
  // Runs the form's own show step, and nothing appears on a screen.
  void ShowForm(Form& form) override { form.DoShow(); }
  void PushWaitCursor() override {}
  void PopWaitCursor() override {}
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string ClipboardText() override { return clipboard_; }
  bool ShellOpen(const std::string&) override { return false; }
  std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  // The empty braces make an empty optional, meaning no file was chosen, and not an empty path.
  std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> SaveFileName(FileDialogRequest&) override { return {}; }
  // All three clocks return a constant, so the time between two readings is 0 and a loop waiting
  // for it to pass would never end.
  std::uint32_t TickCount() override { return 0; }
  std::chrono::steady_clock::time_point Now() override { return {}; }
  std::chrono::system_clock::time_point WallClock() override { return {}; }
  std::string ProgramFolder() override { return "/"; }
  std::string UserProgramFolder() override { return {}; }
  FontInfo SystemFont() override { return {}; }
  bool FontInstalled(const std::string&) override { return false; }
  ScreenArea WorkArea() override { return {}; }
  base::SettingsStore& Settings() override { return settings_; }
  // No threads: work away from the event loop is done at once, and so is what it posts back.
  unsigned WorkerThreads() override { return 0; }
  // The task has finished when Post returns, so a caller must not count on it running later. An
  // empty function would throw std::bad_function_call.
  void Post(std::function<void()> task) override { task(); }
  void AttachTimer(Timer&) override {}
  void DetachTimer(Timer&) override {}

 private:
  std::string clipboard_;
  base::MemorySettingsStore settings_;
};

}  // namespace quarvel::ui
