// The headless services: scripted answers, records, the settable clock, live timers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/headless_services.h"
#include "platform/system_info.h"
#include "ui/controls.h"
#include "ui/timer.h"

namespace quarvel::platform {
namespace {

// Gives the one application object that Qt timers need, made on the first call unless one exists
// already. It is never deleted. The arguments are static because QCoreApplication keeps referring
// to argc and argv for its whole life.
QCoreApplication& Application() {
  static int argc = 1;
  static char name[] = "quarvel_platform_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* application =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return application ? *application : *QCoreApplication::instance();
}

// Goes through the sources of an answer in turn: a queued answer serves one box, then the defaults
// apply (No for a YesNo box, OK for an OK box), and at last a policy function decides by the text.
TEST(HeadlessServices, MessageBoxesAreAnsweredFromTheScriptAndRecorded) {
  HeadlessServices services;
  services.QueueMessageAnswer(ui::MsgAnswer::Yes);
  EXPECT_EQ(services.MessageBox("q1", ui::MsgKind::Confirmation, ui::MsgButtons::YesNo),
            ui::MsgAnswer::Yes);
  // Unscripted: nothing is confirmed that no one asked for.
  EXPECT_EQ(services.MessageBox("q2", ui::MsgKind::Confirmation, ui::MsgButtons::YesNo),
            ui::MsgAnswer::No);
  EXPECT_EQ(services.MessageBox("w", ui::MsgKind::Warning, ui::MsgButtons::OK), ui::MsgAnswer::OK);
  services.SetMessagePolicy([](const std::string& text, ui::MsgKind, ui::MsgButtons) {
    return text == "yes please" ? ui::MsgAnswer::Yes : ui::MsgAnswer::No;
  });
  EXPECT_EQ(services.MessageBox("yes please", ui::MsgKind::Confirmation, ui::MsgButtons::YesNo),
            ui::MsgAnswer::Yes);

  // Boxes answered by default are recorded as well as scripted ones, in the order shown, so index
  // 1 is "q2".
  ASSERT_EQ(services.Messages().size(), 4u);
  EXPECT_EQ(services.Messages()[1].Text, "q2");
  EXPECT_EQ(services.Messages()[1].Answer, ui::MsgAnswer::No);
  EXPECT_EQ(services.Messages()[2].Kind, ui::MsgKind::Warning);
}

// A queued script is found by the form's name and acts as the user while ShowModal runs. It serves
// one showing only.
TEST(HeadlessServices, ModalFormsRunTheirScriptAndAnswerCancelWithout) {
  HeadlessServices services;
  ui::Form dialog(services, "TDialog");
  ui::Edit name(&dialog, "txtName");
  ui::Button ok(&dialog, "btnOK");
  ok.OnClick = [&dialog] { dialog.SetModalResult(ui::ModalResult::OK); };
  int shows = 0;
  dialog.OnShow = [&shows] { ++shows; };

  // Returning None leaves the decision to the form: the click runs OnClick, which sets OK, and
  // ShowModal returns that.
  services.QueueModal("TDialog", [](ui::Form& form) {
    form.Find<ui::Edit>("txtName")->SetText("typed");
    form.Find<ui::Button>("btnOK")->Click();
    return ui::ModalResult::None;  // the form's own result
  });
  EXPECT_EQ(dialog.ShowModal(), ui::ModalResult::OK);
  EXPECT_EQ(name.Text(), "typed");
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(dialog.Visible());

  // With no script left the answer is Cancel; the OK of the first showing is not carried over.
  EXPECT_EQ(dialog.ShowModal(), ui::ModalResult::Cancel);
  EXPECT_EQ(services.ModalsShown(), (std::vector<std::string>{"TDialog", "TDialog"}));
}

// Opening a link reports success and only notes the address. A queued file name is used up by the
// first request, so the second one gets none.
TEST(HeadlessServices, ShellOpensAndPickersAreRecordedNotLaunched) {
  HeadlessServices services;
  EXPECT_TRUE(services.ShellOpen("http://example.invalid/"));
  EXPECT_EQ(services.ShellOpened(), std::vector<std::string>{"http://example.invalid/"});
  services.QueueOpenFileName("/tmp/run/Extraction.log");
  ui::FileDialogRequest request;
  request.Title = "选择搜集日志文件...";
  EXPECT_EQ(services.OpenFileName(request), "/tmp/run/Extraction.log");
  EXPECT_EQ(services.OpenFileName(request), std::nullopt);  // the user cancels
  EXPECT_EQ(services.FileDialogs().front().Title, "选择搜集日志文件...");
}

TEST(HeadlessServices, TheClockMovesOnlyWhenToldOnceSet) {
  HeadlessServices services;
  // This lies 16 below 2^32, so a step of 0x20 (32 ms) carries the 32-bit tick count past zero to
  // 0x10, while Now() moves on by the full 32 ms.
  services.SetTickCount(0xFFFFFFF0u);
  const auto start = services.Now();
  services.AdvanceClock(std::chrono::milliseconds(0x20));
  EXPECT_EQ(services.TickCount(), 0x10u);  // wraps at 2^32
  EXPECT_EQ(services.Now() - start, std::chrono::milliseconds(0x20));
  // Read again to show that a set clock does not creep on between two calls.
  EXPECT_EQ(services.TickCount(), 0x10u);
}

TEST(HeadlessServices, ProgramFolderComesFromQuarvelHome) {
  HeadlessServices services;
  setenv("QUARVEL_HOME", "/opt/quarvel", 1);
  // The variable holds no final slash; the folder is returned with one, so that file names can be
  // appended directly.
  EXPECT_EQ(services.ProgramFolder(), "/opt/quarvel/");
  EXPECT_EQ(services.UserProgramFolder(), "");  // the program writes into QUARVEL_HOME itself
  unsetenv("QUARVEL_HOME");
  // The fallback depends on where the tests run, so only its form is checked: not empty and ending
  // in a slash.
  EXPECT_FALSE(services.ProgramFolder().empty());
  EXPECT_EQ(services.ProgramFolder().back(), '/');
}

// Uses real time: each ProcessMessages call lets the due timers fire, and the loop gives up after
// ten seconds instead of hanging.
TEST(HeadlessServices, TimersTickWhileEnabledOnTheEventLoop) {
  Application();
  HeadlessServices services;
  ui::Form form(services, "TTimerForm");
  ui::Timer timer(&form, "Timer1");
  int ticks = 0;
  timer.OnTimer = [&ticks, &timer] {
    // Disabling from inside the handler at the third tick is the point of the test; a tick already
    // waiting must not come through afterwards.
    if (++ticks == 3) timer.SetEnabled(false);
  };
  timer.SetInterval(1);
  timer.SetEnabled(true);
  QElapsedTimer waited;
  waited.start();
  while (ticks < 3 && waited.elapsed() < 10000) services.ProcessMessages();
  EXPECT_EQ(ticks, 3);
  // Disabled from its own handler: no further tick however long the loop runs on.
  for (int i = 0; i < 50; ++i) services.ProcessMessages();
  EXPECT_EQ(ticks, 3);
}

// With manual timers AdvanceClock itself fires the handlers, so exact tick counts can be expected.
TEST(HeadlessServices, ManualTimersFireOnlyAsTheClockIsMovedOn) {
  Application();
  HeadlessServices services;
  services.UseManualTimers();
  ui::Form form(services, "TTimerForm");
  ui::Timer fast(&form, "Fast");
  ui::Timer slow(&form, "Slow");
  int fastTicks = 0;
  int slowTicks = 0;
  fast.OnTimer = [&] { ++fastTicks; };
  slow.OnTimer = [&] {
    ++slowTicks;
    // Stops the other timer from within a handler, which shows in what order the ticks of one step
    // are delivered.
    fast.SetEnabled(false);
  };
  fast.SetInterval(1);
  fast.SetEnabled(true);
  slow.SetInterval(250);
  slow.SetEnabled(true);
  for (int i = 0; i < 20; ++i) services.ProcessMessages();
  EXPECT_EQ(fastTicks, 0) << "real time makes no manual timer fire";

  services.AdvanceClock(std::chrono::milliseconds(100));
  EXPECT_EQ(fastTicks, 100);
  EXPECT_EQ(slowTicks, 0);
  // The clock goes from 100 to 300 ms. Fast gets its 200 due ticks first, then Slow gets the one
  // due at 250 and disables Fast. Delivery by due time would have stopped Fast near 250 instead of
  // 300.
  services.AdvanceClock(std::chrono::milliseconds(200));
  EXPECT_EQ(slowTicks, 1);
  EXPECT_EQ(fastTicks, 300) << "the ticks due in one step all come, in the timers' order";
  // Slow is next due at 500 ms, so at 400 only Fast could have ticked, and it is disabled.
  services.AdvanceClock(std::chrono::milliseconds(100));
  EXPECT_EQ(fastTicks, 300) << "disabled by the other timer's handler";
}

}  // namespace
}  // namespace quarvel::platform
