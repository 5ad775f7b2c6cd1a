// The e-mail filter tool over 200,000 generated rows: duplicates differing in case, several
// addresses per domain with preferred local parts among them, mail-service addresses, words
// to remove and pages of other hosts.
//
// BM_FilterWindowRun: the tool window's filter run with all those rules on, its Qt view shown,
// until the view holds the result (the run must stay well under 2 s on one core).
// BM_RemoveDuplicatesCommand: `quarvel-cli filter` removing repeated addresses from the list
// file, side by side with awk doing the same (first of each address, case ignored), as whole
// commands on the same file; reports awk's time and the ratio.
// BM_RowOfManyFields: one loaded line of 0.5 to 4 MB (fields of about 25 bytes) made a row, as
// `filter` reads a list file; the fitted complexity must stay O(N) in the line's length.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/comma_text.h"
#include "base/memory_settings_store.h"
#include "filter/email_filter_main.h"
#include "filter/list_file.h"
#include "gui/views.h"
#include "platform/qt_services.h"

namespace {

using namespace quarvel;
namespace fs = std::filesystem;

constexpr std::size_t Rows = 200000;

std::vector<filter::TListRow> MakeRows() {
  static const char* const localParts[] = {"bob",  "sales",  "info",  "support", "contact",
                                           "jobs", "li.wei", "abuse", "zhang",   "office"};
  static const char* const services[] = {"mail.example", "webmail.test", "freemail.test"};
  std::mt19937 random(16);
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<filter::TListRow> rows;
  rows.reserve(Rows);
  while (rows.size() < Rows) {
    if (rows.size() > 100 && pick(100) < 15) {
      // A repeat of an earlier address, in capitals now and then.
      filter::TListRow again =
          rows[rows.size() - 1 - pick(std::min<std::size_t>(rows.size() - 1, 5000))];
      if (pick(2) == 0) {
        for (char& c : again.Address) {
          c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
      }
      rows.push_back(std::move(again));
      continue;
    }
    const std::string company = "company" + std::to_string(pick(30000));
    const std::string site = "http://www." + company + (pick(2) ? ".com" : ".com.cn");
    std::string address = std::string(localParts[pick(10)]) + std::to_string(pick(3)) + "@";
    address += pick(10) == 0 ? services[pick(3)] : company + (pick(4) ? ".com" : ".com.cn");
    rows.push_back({address, site + "/page" + std::to_string(pick(40)) + ".htm",
                    "Company " + company + " - 联系我们"});
  }
  return rows;
}

const std::vector<filter::TListRow>& AllRows() {
  static const auto rows = MakeRows();
  return rows;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Tool {
  Tool() {
    gui::RegisterViews(services);
    form = std::make_unique<filter::TFrmEmailFilterMain>(
        services, filter::TMainEmailList{mainList, [] {}, open});
    form->Show();
    filter::TOptions& o = form->Options;
    o.RemoveDuplicates = o.RemoveWords = o.NoDuplicateDomains = o.ExceptMailServices =
        o.Preference = o.MatchEmailAndDomain = true;
    o.RemoveWordsList = {"abuse", "postmaster"};
    o.MailServicesList = {"mail.example", "webmail.test", "freemail.test"};
    o.PreferencesList = {"info", "sales"};
    form->LvwInput.BeginUpdate();
    for (const filter::TListRow& row : AllRows()) {
      form->LvwInput.Add(row.Address, {row.URL, row.Title});
    }
    form->LvwInput.EndUpdate();
    QApplication::processEvents();
    filtered = services.ViewOf(*form)->findChild<QAbstractItemView*>("LvwFiltered");
  }
  ~Tool() { services.ReleaseViews(); }

  base::MemorySettingsStore store;
  platform::QtServices services{store};
  ui::ListView mainList{nullptr, "ListView_Email"};
  bool open = false;
  std::unique_ptr<filter::TFrmEmailFilterMain> form;
  QAbstractItemView* filtered = nullptr;
};

void BM_FilterWindowRun(benchmark::State& state) {
  Tool tool;
  for (auto _ : state) {
    tool.form->RunFilter();
    QApplication::processEvents();  // the view takes the rows and repaints
    tool.filtered->viewport()->repaint();
  }
  if (tool.filtered->model()->rowCount() != static_cast<int>(tool.form->LvwFiltered.Count())) {
    state.SkipWithError("the view missed rows");
  }
  state.counters["kept"] = static_cast<double>(tool.form->LvwFiltered.Count());
  state.counters["skipped"] = static_cast<double>(tool.form->LvwSkipped.Count());
  state.counters["peak_MB"] = PeakMegabytes();
}

// Runs a shell command and returns its wall time in seconds.
double TimedCommand(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RemoveDuplicatesCommand(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("quarvel-bench-filter-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string list = (folder / "list.csv").string();
  {
    std::ofstream out(list, std::ios::binary);
    for (const filter::TListRow& row : AllRows()) {
      out << base::CommaText({row.Address, row.URL, row.Title}) << "\r\n";
    }
  }
  const std::string options = (folder / "options.txt").string();
  filter::TOptions().SaveOptions(options);  // the defaults: repeated addresses only
  const std::string quarvel = std::string(QUARVEL_CLI) + " filter " + list + " --options " +
                              options + " --kept /dev/null 2>/dev/null";
  const std::string awk =
      "awk -F, '{ a = tolower($1) } !(a in seen) { seen[a]; print }' " + list + " >/dev/null";
  double oursSeconds = 0;
  double awkSeconds = 0;
  for (auto _ : state) {
    const double ours = TimedCommand(quarvel);
    const double theirs = TimedCommand(awk);
    if (ours < 0 || theirs < 0) {
      state.SkipWithError("a command failed");
      break;
    }
    state.SetIterationTime(ours);
    oursSeconds += ours;
    awkSeconds += theirs;
  }
  if (awkSeconds > 0) {
    state.counters["awk_ms"] = awkSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["quarvel_per_awk"] = oursSeconds / awkSeconds;
  }
  fs::remove_all(folder);
}

void BM_RowOfManyFields(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  std::string line = "Contact,info@shop.com,http://www.shop.com/";
  for (int i = 0; line.size() < bytes; ++i) line += ",word-of-the-title-" + std::to_string(i);
  for (auto _ : state) {
    const std::optional<filter::TListRow> row = filter::RowOfFields(base::CommaTextFields(line));
    benchmark::DoNotOptimize(row);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
  state.SetComplexityN(static_cast<std::int64_t>(line.size()));
}

BENCHMARK(BM_FilterWindowRun)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RemoveDuplicatesCommand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_RowOfManyFields)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(2)
    ->Range(512 << 10, 4 << 20)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
