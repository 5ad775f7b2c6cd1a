#include "app/run_commands.h"

#include "app/main_form.h"

namespace quarvel::app {

namespace {

crawl::TCrawlView ViewOf(TMainForm& m) {
  return crawl::TCrawlView{m.btnNew,
                           m.btnOpenData,
                           m.btnStopEnitreExtraction,
                           m.btnPause,
                           m.btnSaveData,
                           m.btnStop,
                           m.btnStopLoadingURLs,
                           m.mnuStopQueueURL,
                           m.lblStatus,
                           m.ProgressBar1,
                           m.Memo1,
                           m.Memo2,
                           m.txtCurrentSite,
                           m.txtUrlQueued,
                           m.txtURLProcessed,
                           m.txtThreadRunning,
                           m.txtTransferSpeed,
                           m.txtTrafficReceived,
                           m.txtURLFound,
                           m.txtURLFound_LastBox,
                           m.txtTotalPageRead,
                           m.txtEmailFound,
                           m.ListBox_InactiveSites,
                           m.ListView_Email,
                           m.DisplayDatainListPanel1,
                           m.AutoSaveData1,
                           m.Timer_CheckRequestStatus,
                           m.Timer_DataTransferSpeed};
}

}  // namespace

TRunCommands::TRunCommands(TMainForm& main, settings::TNewSessionForm& newSessionForm,
                           state::THttpCliFactory& factory)
    : main_(main) {
  crawl::TMainWindowSteps steps{
      [&main] { main.ClearResults(); },
      [&main] { main.PageControl1.SetActivePage(&main.TabSheet_Email); },
      [&main] { main.UpdateCountLabel(); }};
  engine_ = std::make_unique<crawl::TCrawlEngine>(main.App(), main.State, main.ClientList, factory,
                                                  newSessionForm, ViewOf(main), std::move(steps));
  crawl::TCrawlEngine& e = *engine_;
  main.btnNew.OnClick = [&e] { e.btnNewClick(); };
  main.NewSession1.OnClick = [&e] { e.btnNewClick(); };
  main.btnStop.OnClick = [&e] { e.StopSessionNOW2Click(); };
  main.StopSessionNOW2.OnClick = [&e] { e.StopSessionNOW2Click(); };
  main.btnStopEnitreExtraction.OnClick = [&e] { e.StopEntireExtraction(); };
  main.StopEntireExtraction1.OnClick = [&e] { e.StopEntireExtraction(); };
  main.btnStopLoadingURLs.OnClick = [&e] { e.btnStopLoadingURLsClick(); };
  main.Timer_CheckRequestStatus.OnTimer = [&e] { e.Timer_CheckRequestStatusTimer(); };
  main.Timer_DataTransferSpeed.OnTimer = [&e] { e.Timer_DataTransferSpeedTimer(); };
}

TRunCommands::~TRunCommands() {
  for (ui::Button* button : {&main_.btnNew, &main_.btnStop, &main_.btnStopEnitreExtraction,
                             &main_.btnStopLoadingURLs}) {
    button->OnClick = nullptr;
  }
  for (ui::MenuItem* item :
       {&main_.NewSession1, &main_.StopSessionNOW2, &main_.StopEntireExtraction1}) {
    item->OnClick = nullptr;
  }
  main_.Timer_CheckRequestStatus.OnTimer = nullptr;
  main_.Timer_DataTransferSpeed.OnTimer = nullptr;
}

}  // namespace quarvel::app
