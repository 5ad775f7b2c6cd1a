#pragma once
// Services of the windowed program on Qt Widgets. Each pure form is shown through a view made
// by the factory registered under the form's name; views are created on first showing and
// live until their form is destroyed or ReleaseViews() is called (call it before the forms
// that live to the end of the program are destroyed).

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/timer_driver.h"
#include "ui/services.h"

namespace quarvel::platform {

using ViewFactory = std::function<std::unique_ptr<QWidget>(ui::Form& form)>;

class QtServices : public ui::Services {
 public:
  explicit QtServices(base::SettingsStore& settings);
  ~QtServices() override;

  void RegisterView(const std::string& formName, ViewFactory factory);
  // The form's view, or null before its first showing.
  QWidget* ViewOf(const ui::Form& form) const;
  void ReleaseViews();

  void ProcessMessages() override;
  ui::MsgAnswer MessageBox(const std::string& text, ui::MsgKind kind,
                           ui::MsgButtons buttons) override;
  ui::ModalResult ShowModal(ui::Form& form) override;
  void ShowForm(ui::Form& form) override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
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
  ui::FontInfo SystemFont() override;
  bool FontInstalled(const std::string& name) override;
  ui::ScreenArea WorkArea() override;
  base::SettingsStore& Settings() override { return settings_; }
  unsigned WorkerThreads() override;
  void Post(std::function<void()> task) override;
  void AttachTimer(ui::Timer& timer) override { timers_.Attach(timer); }
  void DetachTimer(ui::Timer& timer) override { timers_.Detach(timer); }

  // The "desc|patterns|desc|patterns" filter of the program as a Qt name filter list.
  static QString QtNameFilters(const std::string& filter);

 private:
  QWidget* EnsureView(ui::Form& form);
  void ShowView(ui::Form& form, QWidget& view);
  std::optional<std::string> RunFileDialog(ui::FileDialogRequest& request, bool save);

  base::SettingsStore& settings_;
  TimerDriver timers_;
  std::map<std::string, ViewFactory> factories_;
  struct TView {
    std::unique_ptr<QWidget> Widget;
    ui::Form* Form = nullptr;
    std::size_t FormDestroyingId = 0;
  };
  std::map<const ui::Form*, TView> views_;
};

}  // namespace quarvel::platform
