/*
 * Answers the program's requests to a user from queues filled beforehand and notes each request in
 * a record that can be read afterwards. A queued answer is used once, in the order it was added,
 * and an empty queue falls back to a fixed answer instead of waiting. Time comes from the real
 * clocks until a value is set; from then on the stored value is returned and only explicit calls
 * move it. Timers go either to the real-time driver or to the manual list, depending on the mode
 * in force when they are attached.
 */
#include "platform/headless_services.h"

#include <QCoreApplication>

#include <algorithm>

#include "platform/event_loop.h"
#include "platform/system_info.h"
#include "ui/timer.h"

namespace quarvel::platform {

// A store passed in is not owned and must outlive this object.
HeadlessServices::HeadlessServices(base::SettingsStore* settings) : settings_(settings) {
  if (!settings_) {
    ownSettings_ = std::make_unique<base::MemorySettingsStore>();
    settings_ = ownSettings_.get();
  }
}

HeadlessServices::~HeadlessServices() = default;

void HeadlessServices::QueueMessageAnswer(ui::MsgAnswer answer) {
  messageAnswers_.push_back(answer);
}

void HeadlessServices::SetMessagePolicy(MessagePolicy policy) {
  messagePolicy_ = std::move(policy);
}

void HeadlessServices::QueueModal(const std::string& formName, ModalScript script) {
  modalScripts_[formName].push_back(std::move(script));
}

void HeadlessServices::QueueFolder(std::optional<std::string> folder) {
  folders_.push_back(std::move(folder));
}

void HeadlessServices::QueueOpenFileName(std::optional<std::string> fileName) {
  openFileNames_.push_back(std::move(fileName));
}

// Adds one entry to each queue, so that a name and its filter stay paired when SaveFileName takes
// one from both.
void HeadlessServices::QueueSaveFileName(std::optional<std::string> fileName, int filterIndex) {
  saveFileNames_.push_back(std::move(fileName));
  saveFilterIndexes_.push_back(filterIndex);
}

void HeadlessServices::SetTickCount(std::uint32_t tick) {
  tick_ = tick;
  // Now() freezes at the present moment the first time; later calls change the tick count alone.
  if (!now_) now_ = std::chrono::steady_clock::now();
}

void HeadlessServices::AdvanceClock(std::chrono::milliseconds step) {
  if (!tick_) tick_ = BootTickCount();
  if (!now_) now_ = std::chrono::steady_clock::now();
  *tick_ += static_cast<std::uint32_t>(step.count());
  *now_ += step;
  // Unlike the two clocks above, the wall clock is not started here: unless it was set before, it
  // keeps following real time.
  if (wallClock_) *wallClock_ += step;
  // A timer's handler may change timers: the ones to fire are settled first.
  std::vector<ui::Timer*> due;
  for (auto& [timer, elapsed] : manual_) {
    // A timer found disabled or without an interval loses the time it had gathered.
    if (!timer->IsEnabled() || timer->Interval() <= 0) {
      elapsed = 0;
      continue;
    }
    elapsed += static_cast<long>(step.count());
    // One step can fire a timer several times, and the rest carries over: with interval 100, 30
    // elapsed and a step of 250, it is due twice and keeps 80.
    for (; elapsed >= timer->Interval(); elapsed -= timer->Interval()) due.push_back(timer);
  }
  for (ui::Timer* timer : due) {
    // An earlier handler may have detached this timer, so its pointer is looked up before it is
    // used.
    if (IsManual(*timer)) timer->Tick();
  }
}

bool HeadlessServices::IsManual(const ui::Timer& timer) const {
  return std::any_of(manual_.begin(), manual_.end(),
                     [&](const auto& entry) { return entry.first == &timer; });
}

void HeadlessServices::AttachTimer(ui::Timer& timer) {
  if (manualTimers_) {
    manual_.emplace_back(&timer, 0);
  } else {
    timers_.Attach(timer);
  }
}

void HeadlessServices::DetachTimer(ui::Timer& timer) {
  // The mode may have changed since the timer was attached, so both places are cleared.
  std::erase_if(manual_, [&](const auto& entry) { return entry.first == &timer; });
  timers_.Detach(timer);
}

void HeadlessServices::SetWallClock(std::chrono::system_clock::time_point time) {
  wallClock_ = time;
}

// Queued answers, scripts and the wait cursor counts stay.
void HeadlessServices::ClearRecords() {
  messages_.clear();
  shellOpened_.clear();
  modalsShown_.clear();
  formsShown_.clear();
  fileDialogs_.clear();
}

unsigned HeadlessServices::WorkerThreads() { return MachineThreads(); }

void HeadlessServices::Post(std::function<void()> task) { PostToEventLoop(std::move(task)); }

void HeadlessServices::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

ui::MsgAnswer HeadlessServices::MessageBox(const std::string& text, ui::MsgKind kind,
                                           ui::MsgButtons buttons) {
  ui::MsgAnswer answer;
  if (!messageAnswers_.empty()) {
    answer = messageAnswers_.front();
    messageAnswers_.pop_front();
  } else if (messagePolicy_) {
    answer = messagePolicy_(text, kind, buttons);
  } else {
    answer = buttons == ui::MsgButtons::OK ? ui::MsgAnswer::OK : ui::MsgAnswer::No;
  }
  // Added once the answer is known, so a box opened inside the policy is listed before this one.
  messages_.push_back({text, kind, buttons, answer});
  return answer;
}

ui::ModalResult HeadlessServices::ShowModal(ui::Form& form) {
  modalsShown_.push_back(form.Name());
  auto& scripts = modalScripts_[form.Name()];
  if (scripts.empty()) return ui::ModalResult::Cancel;
  // Taken off the queue before it runs, so that showing the same form again from inside the script
  // uses the next one.
  const ModalScript script = std::move(scripts.front());
  scripts.pop_front();
  form.DoShow();
  ui::ModalResult result = script(form);
  if (result == ui::ModalResult::None) result = form.GetModalResult();
  form.SetVisible(false);
  return result == ui::ModalResult::None ? ui::ModalResult::Cancel : result;
}

void HeadlessServices::ShowForm(ui::Form& form) {
  formsShown_.push_back(form.Name());
  form.DoShow();
}

void HeadlessServices::PushWaitCursor() {
  ++waitDepth_;
  ++waitShows_;
}

void HeadlessServices::PopWaitCursor() {
  if (waitDepth_ > 0) --waitDepth_;
}

bool HeadlessServices::ShellOpen(const std::string& target) {
  shellOpened_.push_back(target);
  return true;
}

std::optional<std::string> HeadlessServices::NextAnswer(
    std::deque<std::optional<std::string>>& queue) {
  // A queued nullopt and an empty queue look the same to the caller.
  if (queue.empty()) return std::nullopt;
  auto answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

std::optional<std::string> HeadlessServices::BrowseForFolder(const std::string& caption,
                                                             const std::string& startFolder) {
  fileDialogs_.push_back({caption, {}, startFolder, {}, {}, true});
  return NextAnswer(folders_);
}

std::optional<std::string> HeadlessServices::OpenFileName(const ui::FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  return NextAnswer(openFileNames_);
}

std::optional<std::string> HeadlessServices::SaveFileName(ui::FileDialogRequest& request) {
  // Recorded before the filter is replaced, so the record shows the index the caller asked with.
  fileDialogs_.push_back(request);
  if (!saveFilterIndexes_.empty()) {
    request.FilterIndex = saveFilterIndexes_.front();
    saveFilterIndexes_.pop_front();
  }
  return NextAnswer(saveFileNames_);
}

std::uint32_t HeadlessServices::TickCount() { return tick_ ? *tick_ : BootTickCount(); }

std::chrono::steady_clock::time_point HeadlessServices::Now() {
  return now_ ? *now_ : std::chrono::steady_clock::now();
}

std::chrono::system_clock::time_point HeadlessServices::WallClock() {
  return wallClock_ ? *wallClock_ : std::chrono::system_clock::now();
}

std::string HeadlessServices::ProgramFolder() {
  return programFolders_ ? programFolders_->Program : platform::ProgramFolders().Program;
}

std::string HeadlessServices::UserProgramFolder() {
  return programFolders_ ? programFolders_->User : platform::ProgramFolders().User;
}

}  // namespace quarvel::platform
