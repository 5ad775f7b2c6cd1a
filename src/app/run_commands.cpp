#include "app/run_commands.h"

#include <filesystem>

#include "app/main_form.h"
#include "app/run_requests.h"
#include "app/stop_session_form.h"
#include "output/run_checkpoint.h"

namespace quarvel::app {

TRunCommands::TRunCommands(TMainForm& main, settings::TNewSessionForm& newSessionForm,
                           state::THttpCliFactory& factory)
    : main_(main),
      form_(newSessionForm),
      engine_(std::make_unique<crawl::TCrawlEngine>(main.App(), main.State, main.ClientList,
                                                    factory)),
      display_(std::make_unique<TRunDisplay>(main, *engine_)) {
  crawl::TCrawlEngine& e = *engine_;
  ShowRunNotices(e.Events(), main.App());
  main.btnNew.OnClick = [this] { btnNewClick(); };
  main.NewSession1.OnClick = [this] { btnNewClick(); };
  main.OpenSession1.OnClick = [this] { OpenSession1Click(); };
  main.btnStop.OnClick = [&e] { e.StopSite(); };
  main.StopSessionNOW2.OnClick = [&e] { e.StopSite(); };
  main.btnStopEnitreExtraction.OnClick = [this] { btnStopEnitreExtractionClick(); };
  main.StopEntireExtraction1.OnClick = [this] { btnStopEnitreExtractionClick(); };
  main.mnuStopQueueURL.OnClick = [this] { mnuStopQueueURLClick(); };
  main.btnPause.OnClick = [this] { btnPauseClick(); };
  main.btnStopLoadingURLs.OnClick = [&e] { e.StopLoadingUrls(); };
  main.Timer_CheckRequestStatus.OnTimer = [&e] { e.Timer_CheckRequestStatusTimer(); };
  main.Timer_DataTransferSpeed.OnTimer = [&e] { e.Timer_DataTransferSpeedTimer(); };
  main.Timer_SavePending.OnTimer = [&e] { e.Timer_SavePendingTimer(); };
  main.Timer_Checkpoint.OnTimer = [&e] { e.Timer_CheckpointTimer(); };
  abandonedConnection_ = main.RunAbandoned.Connect([&e] { e.AbandonRun(); });
}

TRunCommands::~TRunCommands() {
  for (ui::Button* button : {&main_.btnNew, &main_.btnStop, &main_.btnStopEnitreExtraction,
                             &main_.btnPause, &main_.btnStopLoadingURLs}) {
    button->OnClick = nullptr;
  }
  for (ui::MenuItem* item : {&main_.NewSession1, &main_.OpenSession1, &main_.StopSessionNOW2,
                             &main_.StopEntireExtraction1, &main_.mnuStopQueueURL}) {
    item->OnClick = nullptr;
  }
  for (ui::Timer* timer : {&main_.Timer_CheckRequestStatus, &main_.Timer_DataTransferSpeed,
                           &main_.Timer_SavePending, &main_.Timer_Checkpoint}) {
    timer->OnTimer = nullptr;
  }
  main_.RunAbandoned.Disconnect(abandonedConnection_);
}

void TRunCommands::btnStopEnitreExtractionClick() {
  crawl::TCrawlEngine& e = *engine_;
  if (!e.RunInProgress()) return;
  if (e.Phase() == crawl::TRunPhase::Paused) {
    const ui::MsgAnswer answer = main_.App().MessageBox(
        "应用程序正位于“暂停/继续”模式中!\r\r停止操作将会关闭该应用程序。\r你确定你想要关闭吗?",
        ui::MsgKind::Warning, ui::MsgButtons::YesNo);
    if (answer != ui::MsgAnswer::Yes) return;
    for (ui::Button* button : {&main_.btnStopEnitreExtraction, &main_.btnStop, &main_.btnPause}) {
      button->SetEnabled(false);
    }
    main_.CloseWithoutQuestion();
    return;
  }
  switch (main_.StopSessionForm->AskStopChoice()) {
    case TStopChoice::Cancelled: return;
    case TStopChoice::Stop: e.StopRun(); return;
    case TStopChoice::StopAndSave: e.StopAndSave(); return;
  }
}

void TRunCommands::btnNewClick() { NewRun(*engine_, main_.App(), form_); }

bool PauseOrResume(crawl::TCrawlEngine& engine) {
  if (engine.Phase() == crawl::TRunPhase::Paused) return engine.Resume();
  engine.Pause();
  return true;
}

void TRunCommands::btnPauseClick() {
  if (!PauseOrResume(*engine_)) main_.CloseWithoutQuestion();
}

bool TRunCommands::OpenSession(const std::string& logFile) {
  return ReopenRun(*engine_, main_.App(), main_.State, form_, logFile);
}

void TRunCommands::mnuStopQueueURLClick() {
  engine_->StopQueueing();
  main_.mnuStopQueueURL.SetEnabled(false);
}

void TRunCommands::OpenSession1Click() {
  const auto file = main_.App().OpenFileName(main_.OpenDialog1);
  if (!file) return;
  main_.OpenDialog1.InitialDir = std::filesystem::path(*file).parent_path().string();
  OpenSession(*file);
}

void TRunCommands::OfferUnfinishedRun() {
  for (const std::string& log : output::UnfinishedRuns(main_.RootDataFolder)) {
    main_.Memo1.Add("|------上次的搜集未正常结束，检查点: " + log + " -------|");
    const ui::MsgAnswer answer = main_.App().MessageBox(
        "上次的搜集未正常结束。\r它的检查点已保存为:\r" + log + "\r\r现在重新打开这次搜集吗?",
        ui::MsgKind::Confirmation, ui::MsgButtons::YesNo);
    if (answer == ui::MsgAnswer::Yes) {
      OpenSession(log);
      return;
    }
    output::ForgetUnfinishedRun(log);
  }
}

}  // namespace quarvel::app
