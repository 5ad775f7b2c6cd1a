#pragma once
// What the pure program asks of the platform. Two implementations live in platform/: the Qt
// Widgets one for the GUI and a headless one (scripted answers, nothing launched) for the CLI
// and the tests.

#include <chrono>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/form.h"

namespace quarvel::base {
class SettingsStore;
}

namespace quarvel::ui {

class Timer;

enum class MsgKind { Warning, Error, Information, Confirmation };
enum class MsgButtons { OK, YesNo };
enum class MsgAnswer { OK, Yes, No };

struct FileDialogRequest {
  std::string Title;
  // Pairs of description and patterns separated by "|": "文本文件 (*.txt)|*.txt|所有文件|*.*".
  std::string Filter;
  std::string InitialDir;
  std::string FileName;
  std::string DefaultExt;
  bool MustExist = false;
  // The filter shown first (1 for the first pair of Filter); a save dialog sets it to the
  // filter the user chose.
  int FilterIndex = 1;
  // A save dialog asks before it returns the name of an existing file.
  bool OverwritePrompt = false;
};

struct ScreenArea {
  int Left = 0, Top = 0, Width = 1024, Height = 768;
};

class Services {
 public:
  virtual ~Services() = default;

  // "Process pending messages": may run other handlers before it returns.
  virtual void ProcessMessages() = 0;

  virtual MsgAnswer MessageBox(const std::string& text, MsgKind kind, MsgButtons buttons) = 0;
  // Shows the form modally; the answer is the form's modal result.
  virtual ModalResult ShowModal(Form& form) = 0;
  virtual void ShowForm(Form& form) = 0;

  // The hourglass pointer; calls nest.
  virtual void PushWaitCursor() = 0;
  virtual void PopWaitCursor() = 0;

  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;

  // Opens a folder, document or URL with the system's default handler.
  virtual bool ShellOpen(const std::string& target) = 0;

  virtual std::optional<std::string> BrowseForFolder(const std::string& caption,
                                                     const std::string& startFolder) = 0;
  virtual std::optional<std::string> OpenFileName(const FileDialogRequest& request) = 0;
  // Sets request.FilterIndex to the filter of the chosen name.
  virtual std::optional<std::string> SaveFileName(FileDialogRequest& request) = 0;

  // Milliseconds since boot, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;
  // The time used for activity checks (monotonic) and the wall clock for stamps.
  virtual std::chrono::steady_clock::time_point Now() = 0;
  virtual std::chrono::system_clock::time_point WallClock() = 0;

  // The program's folder, ending in "/": the files that come with the program. Read-only once
  // the program is installed.
  virtual std::string ProgramFolder() = 0;
  // The user's folder of program files, ending in "/", or empty when the program writes into
  // its own folder (base/program_files.h).
  virtual std::string UserProgramFolder() = 0;
  // The file to read and the file to write for a program file ("DomainList.txt",
  // "engine/....txt"): every read and write of the program's own files goes through these.
  std::string ProgramFileToRead(const std::string& name);
  std::string ProgramFileToWrite(const std::string& name);

  virtual FontInfo SystemFont() = 0;
  virtual bool FontInstalled(const std::string& name) = 0;
  virtual ScreenArea WorkArea() = 0;

  virtual base::SettingsStore& Settings() = 0;

  // How many threads the platform offers for work away from the event loop; 0 when it offers
  // none (the work is then done at once, on the caller's thread).
  virtual unsigned WorkerThreads() = 0;
  // Runs task later on the event-loop thread, after the events already waiting. Safe to call
  // from any thread.
  virtual void Post(std::function<void()> task) = 0;

  virtual void AttachTimer(Timer& timer) = 0;
  virtual void DetachTimer(Timer& timer) = 0;
};

// Shows the hourglass for the lifetime of the object.
class WaitCursor {
 public:
  explicit WaitCursor(Services& services) : services_(services) { services_.PushWaitCursor(); }
  ~WaitCursor() { services_.PopWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Services& services_;
};

}  // namespace quarvel::ui
