#pragma once
// The engine of one run without a network or an event loop: the new-extraction dialog answered
// by a script and its request started as the window starts it (app/run_requests.h), a scripted
// HTTP client whose events the test pumps, pure services that record messages (the engine's
// refusals and notices among them) and shell opens, and recorders of the engine's events.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../ui/test_services.h"
#include "app/run_commands.h"
#include "crawl/crawl_engine.h"
#include "scripted_http.h"
#include "settings/new_session_form.h"
#include "support/temp_folder.h"

namespace quarvel::crawl::testing {

using TValues = std::vector<std::pair<std::string, std::string>>;

class TEngineServices final : public ui::NullServices {
 public:
  // The dialog: its components set to these values in this order, then "确定" (or "取消" when
  // CancelDialog is set).
  TValues Dialog;
  bool CancelDialog = false;
  // Set once the dialog was confirmed, before the run captures them: values the dialog's checks
  // refuse, which the engine must still come through.
  TValues AfterConfirm;
  std::vector<std::string> Messages;
  std::vector<std::string> Opened;

  ui::ModalResult ShowModal(ui::Form& form) override;
  ui::MsgAnswer MessageBox(const std::string& text, ui::MsgKind, ui::MsgButtons) override {
    Messages.push_back(text);
    return ui::MsgAnswer::OK;
  }
  bool ShellOpen(const std::string& target) override {
    Opened.push_back(target);
    return true;
  }
  std::chrono::steady_clock::time_point Now() override { return Clock; }
  std::string ProgramFolder() override { return Program; }

  // The event loop. Unless a test asks for it, what is posted runs at once and processing
  // messages does nothing. With EventLoop set, what is posted waits in the loop, and the loop
  // runs one waiting event at a time (a posted step first, else one event of NextEvent), also
  // when the engine processes messages, as a real loop would; Depth counts the turns of the
  // loop running inside one another.
  bool EventLoop = false;
  std::function<bool()> NextEvent;
  int Depth = 0;
  int MaxDepth = 0;
  void Post(std::function<void()> task) override;
  void ProcessMessages() override {
    if (EventLoop) RunOneEvent();
  }
  // Runs one waiting event; false when none waits.
  bool RunOneEvent();
  // Runs events until none waits (at most limit of them).
  void RunLoop(std::size_t limit = 1000000);

  std::chrono::steady_clock::time_point Clock{std::chrono::hours(1)};
  std::string Program;

 private:
  std::deque<std::function<void()>> posted_;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  // The run folder; EMail.txt in it as it is now.
  std::string Folder() const { return (temp.Path() / "run").string() + "/"; }
  std::string EmailFile() const;
  // A start-site run of url with one download at a time and these further values.
  void StartSite(const std::string& url, const TValues& more = {});
  // The run these dialog values describe, started once its URL file (if any) is read.
  void Start(const TValues& values);
  // "打开搜集" with this log, the dialog answered by the script.
  bool OpenSession(const std::string& logFile);
  // "http://site.test/" + path.
  static std::string Url(const std::string& path) { return "http://site.test/" + path; }
  void Page(const std::string& path, const std::string& body);
  // An index page linking p1.htm ... pN.htm, page i with the address PageAddress(i).
  void LinkedPages(int pages);
  static std::string P(int i) { return Url("p" + std::to_string(i) + ".htm"); }
  static std::string PageAddress(int i) { return "p" + std::to_string(i) + "@site.test"; }
  // The URLs requested since the first `from` requests.
  std::vector<std::string> RequestedSince(std::size_t from) const;

  quarvel::testing::TempFolder temp;
  TEngineServices services;
  state::CrawlState state;
  state::TClientList clients;
  TScriptedHttp http;
  settings::TNewSessionForm form;
  TCrawlEngine engine;

  std::vector<std::string> log;
  std::vector<std::string> emailLog;
  std::vector<TAddressRow> rows;
  std::vector<TRunEndReason> ended;
};

}  // namespace quarvel::crawl::testing
