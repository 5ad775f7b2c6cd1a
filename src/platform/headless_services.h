#pragma once
// Services without a display, on QCoreApplication: quarvel-cli and the tests run the program's
// forms with them. Message boxes and modal forms are answered from a script and recorded;
// nothing is ever launched (shell opens are recorded only); the clock can be set.
//
// Answers to message boxes come, in this order, from the queued answers, the message policy,
// and else OK for OK boxes and No for Yes/No questions (so that nothing is confirmed that no
// one asked for). Modal forms are answered by queued scripts per form name; a form with no
// script answers Cancel.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/memory_settings_store.h"
#include "base/program_files.h"
#include "platform/timer_driver.h"
#include "ui/services.h"

namespace quarvel::platform {

struct MessageRecord {
  std::string Text;
  ui::MsgKind Kind;
  ui::MsgButtons Buttons;
  ui::MsgAnswer Answer;
};

using MessagePolicy =
    std::function<ui::MsgAnswer(const std::string& text, ui::MsgKind kind, ui::MsgButtons buttons)>;
// Plays the user of a modal form: may set its components and click its buttons. The returned
// result is the form's answer; None takes the modal result the form set itself.
using ModalScript = std::function<ui::ModalResult(ui::Form& form)>;

class HeadlessServices : public ui::Services {
 public:
  // Without a store the services keep their settings in memory.
  explicit HeadlessServices(base::SettingsStore* settings = nullptr);
  ~HeadlessServices() override;

  // --- Script ------------------------------------------------------------------------------
  void QueueMessageAnswer(ui::MsgAnswer answer);
  void SetMessagePolicy(MessagePolicy policy);
  void QueueModal(const std::string& formName, ModalScript script);
  void QueueFolder(std::optional<std::string> folder);
  void QueueOpenFileName(std::optional<std::string> fileName);
  // The user's choice in the next save dialog: the name and the filter it was chosen with.
  void QueueSaveFileName(std::optional<std::string> fileName, int filterIndex = 1);

  // A manual clock: after any of these the tick count and Now() move only when told to.
  void SetTickCount(std::uint32_t tick);
  // Moves the clock on; timers that run on the manual clock fire as the step passes their
  // interval.
  void AdvanceClock(std::chrono::milliseconds step);
  // From now on the timers attached here run on the manual clock only: no real time makes them
  // fire, AdvanceClock does. With false, timers attached from then on run in real time again.
  void UseManualTimers(bool manual = true) { manualTimers_ = manual; }
  void SetWallClock(std::chrono::system_clock::time_point time);

  void SetSystemFont(const ui::FontInfo& font) { systemFont_ = font; }
  void SetInstalledFonts(std::set<std::string> names) { installedFonts_ = std::move(names); }
  void SetWorkArea(const ui::ScreenArea& area) { workArea_ = area; }
  // Overrides the program folders (default: platform::ProgramFolders()); a program folder set
  // alone is written into itself.
  void SetProgramFolder(std::string folder) { programFolders_ = {std::move(folder), {}}; }
  void SetProgramFolders(base::ProgramFolders folders) { programFolders_ = std::move(folders); }

  // --- Record ------------------------------------------------------------------------------
  const std::vector<MessageRecord>& Messages() const { return messages_; }
  const std::vector<std::string>& ShellOpened() const { return shellOpened_; }
  const std::vector<std::string>& ModalsShown() const { return modalsShown_; }
  const std::vector<std::string>& FormsShown() const { return formsShown_; }
  const std::vector<ui::FileDialogRequest>& FileDialogs() const { return fileDialogs_; }
  int WaitCursorDepth() const { return waitDepth_; }
  // How often the hourglass was put up since the start.
  int WaitCursorShows() const { return waitShows_; }
  void ClearRecords();

  // --- ui::Services ------------------------------------------------------------------------
  void ProcessMessages() override;
  ui::MsgAnswer MessageBox(const std::string& text, ui::MsgKind kind,
                           ui::MsgButtons buttons) override;
  ui::ModalResult ShowModal(ui::Form& form) override;
  void ShowForm(ui::Form& form) override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string ClipboardText() override { return clipboard_; }
  bool ShellOpen(const std::string& target) override;
  std::optional<std::string> BrowseForFolder(const std::string& caption,
                                             const std::string& startFolder) override;
  std::optional<std::string> OpenFileName(const ui::FileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(ui::FileDialogRequest& request) override;
  std::uint32_t TickCount() override;
  std::chrono::steady_clock::time_point Now() override;
  std::chrono::system_clock::time_point WallClock() override;
  std::string ProgramFolder() override;
  std::string UserProgramFolder() override;
  ui::FontInfo SystemFont() override { return systemFont_; }
  bool FontInstalled(const std::string& name) override { return installedFonts_.contains(name); }
  ui::ScreenArea WorkArea() override { return workArea_; }
  base::SettingsStore& Settings() override { return *settings_; }
  unsigned WorkerThreads() override;
  void Post(std::function<void()> task) override;
  void AttachTimer(ui::Timer& timer) override;
  void DetachTimer(ui::Timer& timer) override;

 private:
  std::optional<std::string> NextAnswer(std::deque<std::optional<std::string>>& queue);
  bool IsManual(const ui::Timer& timer) const;

  std::unique_ptr<base::MemorySettingsStore> ownSettings_;
  base::SettingsStore* settings_;
  TimerDriver timers_;
  bool manualTimers_ = false;
  // The manual timers, in the order they were attached, and the milliseconds each has run since
  // it last fired.
  std::vector<std::pair<ui::Timer*, long>> manual_;

  std::deque<ui::MsgAnswer> messageAnswers_;
  MessagePolicy messagePolicy_;
  std::map<std::string, std::deque<ModalScript>> modalScripts_;
  std::deque<std::optional<std::string>> folders_, openFileNames_, saveFileNames_;
  std::deque<int> saveFilterIndexes_;

  std::optional<std::uint32_t> tick_;
  std::optional<std::chrono::steady_clock::time_point> now_;
  std::optional<std::chrono::system_clock::time_point> wallClock_;
  ui::FontInfo systemFont_{"Sans Serif", 9};
  std::set<std::string> installedFonts_;
  ui::ScreenArea workArea_{0, 0, 1920, 1080};
  std::optional<base::ProgramFolders> programFolders_;

  std::vector<MessageRecord> messages_;
  std::vector<std::string> shellOpened_, modalsShown_, formsShown_;
  std::vector<ui::FileDialogRequest> fileDialogs_;
  std::string clipboard_;
  int waitDepth_ = 0;
  int waitShows_ = 0;
};

}  // namespace quarvel::platform
