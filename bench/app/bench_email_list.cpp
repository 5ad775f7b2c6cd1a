// Appending 25,000 rows to the e-mail list of the main window while its view is shown: once
// with the rows arriving within one turn of the event loop, once with the loop running after
// every row (the page analysis adds rows between other events). Reports the time per row.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "platform/qt_services.h"

namespace {

using namespace quarvel;

constexpr int Rows = 25000;

struct Window {
  Window() {
    gui::RegisterViews(services);
    form = std::make_unique<app::TMainForm>(services);
    form->FormCreate();
    view = services.ViewOf(*form)->findChild<QAbstractItemView*>("ListView_Email");
  }
  ~Window() {
    services.ReleaseViews();
    form.reset();
  }
  base::MemorySettingsStore store;
  platform::QtServices services{store};
  std::unique_ptr<app::TMainForm> form;
  QAbstractItemView* view = nullptr;
};

// One window for all benchmarks; it goes before the application does.
std::unique_ptr<Window> sharedWindow;

Window& SharedWindow() {
  if (!sharedWindow) sharedWindow = std::make_unique<Window>();
  return *sharedWindow;
}

std::vector<std::array<std::string, 3>> MakeRows() {
  std::vector<std::array<std::string, 3>> rows;
  rows.reserve(Rows);
  for (int i = 0; i < Rows; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"contact" + n + "@site" + n + ".example.com",
                    "http://www.site" + n + ".example.com/about/contact.htm",
                    "Contact us - Site " + n + " Example Company"});
  }
  return rows;
}

// Appends state.range(0) rows; the event loop runs after every `loopEvery` rows (0: never
// before the end).
void AppendRows(benchmark::State& state, int loopEvery) {
  Window& window = SharedWindow();
  ui::ListView& list = window.form->ListView_Email;
  static const auto allRows = MakeRows();
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    list.Clear();
    QApplication::processEvents();
    state.ResumeTiming();
    for (std::size_t i = 0; i < count; ++i) {
      const auto& row = allRows[i];
      list.Add(row[0], {row[1], row[2]});
      window.form->UpdateCountLabel();
      if (loopEvery > 0 && (i + 1) % static_cast<std::size_t>(loopEvery) == 0) {
        QApplication::processEvents();
      }
    }
    QApplication::processEvents();  // the view takes the rows and repaints
    window.view->viewport()->repaint();
  }
  if (window.view->model()->rowCount() != static_cast<int>(count)) {
    state.SkipWithError("the view missed rows");
  }
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// All rows within one turn of the event loop: the model's batching at its best.
void BM_AppendInOneTurn(benchmark::State& state) { AppendRows(state, 0); }
// The loop (and a repaint) after every 20 rows, about one analysed page's worth; two sizes show
// that the cost per row does not grow with the list.
void BM_AppendWithLoopEvery20Rows(benchmark::State& state) { AppendRows(state, 20); }

BENCHMARK(BM_AppendInOneTurn)->Arg(Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendWithLoopEvery20Rows)->Arg(Rows / 10)->Arg(Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const auto root = std::filesystem::temp_directory_path() / "quarvel-bench-data";
  setenv("QUARVEL_DATA_ROOT", root.c_str(), 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sharedWindow.reset();
  return 0;
}
