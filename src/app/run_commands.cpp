#include "app/run_commands.h"

#include "app/main_form.h"

namespace quarvel::app {

TRunCommands::TRunCommands(TMainForm& main, settings::TNewSessionForm& newSessionForm,
                           state::THttpCliFactory& factory)
    : main_(main),
      engine_(std::make_unique<crawl::TCrawlEngine>(main.App(), main.State, main.ClientList,
                                                    factory, newSessionForm)),
      display_(std::make_unique<TRunDisplay>(main, *engine_)) {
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
