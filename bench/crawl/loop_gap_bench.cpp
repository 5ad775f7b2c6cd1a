// How long the event loop goes without looking for new events while a crawl runs: a whole
// start-site run (the main window's pure form, the real libcurl client, the Qt event loop)
// against a site on a local server, with a watcher on the loop's dispatcher.
//
//   quarvel_loop_gap_bench URL RUN-FOLDER [downloads (default 20)]
//
// The dispatcher signals aboutToBlock before the loop waits for events and awake when it has
// them; a turn is the stretch from awake to the next aboutToBlock, in which the loop runs the
// handlers of what arrived and sees nothing new. The program prints the number of turns, the
// longest one and the 99th percentile. Set QUARVEL_DATA_ROOT and XDG_CONFIG_HOME to scratch
// folders; the run folder is replaced.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/main_form.h"
#include "app/run_commands.h"
#include "platform/curl_http_client.h"
#include "platform/headless_services.h"
#include "settings/new_session_form.h"
#include "ui/component_value.h"

namespace {

using Clock = std::chrono::steady_clock;

class TTurnWatch {
 public:
  explicit TTurnWatch(QAbstractEventDispatcher& dispatcher) {
    QObject::connect(&dispatcher, &QAbstractEventDispatcher::awake, [this] {
      if (!inTurn_) turnStart_ = Clock::now();
      inTurn_ = true;
    });
    QObject::connect(&dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      if (inTurn_) turns_.push_back(Clock::now() - turnStart_);
      inTurn_ = false;
    });
  }

  void Print() {
    if (turns_.empty()) {
      std::printf("no turns of the event loop were seen\n");
      return;
    }
    std::sort(turns_.begin(), turns_.end());
    const auto ms = [](Clock::duration d) {
      return std::chrono::duration<double, std::milli>(d).count();
    };
    const std::size_t p99 = std::min(turns_.size() - 1, turns_.size() * 99 / 100);
    std::printf("event loop: %zu turns, longest %.1f ms, 99th percentile %.2f ms\n", turns_.size(),
                ms(turns_.back()), ms(turns_[p99]));
  }

 private:
  std::vector<Clock::duration> turns_;
  Clock::time_point turnStart_;
  bool inTurn_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: quarvel_loop_gap_bench URL RUN-FOLDER [downloads]\n");
    return 2;
  }
  QCoreApplication application(argc, argv);
  const std::string url = argv[1];
  const std::string folder = argv[2];
  const std::string downloads = argc > 3 ? argv[3] : "20";

  using namespace quarvel;
  platform::HeadlessServices services;
  app::TMainForm main(services);
  main.FormCreate();
  settings::TNewSessionForm& form = *main.NewSessionForm;
  platform::CurlHttpClientFactory factory;
  app::TRunCommands commands(main, form, factory);
  crawl::TCrawlEngine& engine = commands.Engine();

  // The whole site, as bench/crawl_site.sh crawls it with quarvel-cli.
  const std::vector<std::pair<std::string, std::string>> values{
      {"optWebSiteOrDirs", "1"},       {"cboMainUrl", url},
      {"cboSaveFolder", folder},       {"optProcessMaxPageVisit", "1"},
      {"txtSearchDepth", "0"},         {"txtMaximumThreads", downloads},
      {"chkDomainCheck", "0"},         {"chkStopBigBlackHoleSites", "0"}};
  std::string refused;
  services.QueueModal(form.Name(), [&](ui::Form& dialog) {
    for (const auto& [name, value] : values) {
      if (refused.empty()) refused = ui::SetComponentValue(dialog, name, value);
    }
    form.btnOK.Click();
    return ui::ModalResult::None;
  });
  engine.Events().RunEnded.Connect([](crawl::TRunEndReason) { QCoreApplication::quit(); });

  TTurnWatch watch(*QAbstractEventDispatcher::instance());
  const auto start = Clock::now();
  // The click is a handler of the loop, as in the window, so that the start of the run counts.
  QTimer::singleShot(0, [&] {
    main.btnNew.Click();
    if (!engine.RunInProgress()) QCoreApplication::quit();
  });
  QCoreApplication::exec();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  if (!refused.empty() || !engine.Completed()) {
    std::fprintf(stderr, "the run did not complete%s%s\n", refused.empty() ? "" : ": ",
                 refused.c_str());
    return 1;
  }
  std::printf("run: %d downloads at once, %lld pages read in %.2f s\n", std::atoi(downloads.c_str()),
              static_cast<long long>(main.State.TotalPagesRead), seconds);
  watch.Print();
  return 0;
}
