#include "main/cli_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_form.h"
#include "app/run_commands.h"
#include "app/run_display.h"
#include "app/run_requests.h"
#include "crawl/count_text.h"
#include "main/cli_save.h"
#include "main/cli_signals.h"
#include "platform/curl_http_client.h"
#include "platform/headless_services.h"
#include "platform/qsettings_store.h"
#include "base/file_utils.h"
#include "base/overlay_settings_store.h"
#include "settings/engine_files.h"
#include "settings/new_session_form.h"
#include "settings/number_checks.h"
#include "settings/search_engines_form.h"
#include "ui/component_value.h"

namespace quarvel::cli {

namespace {

// ParseOptions fills this once. The message policy and the queued dialog handler keep references
// to it, so it has to live as long as the forms do.
struct TRunOptions {
  // Components of the new-extraction dialog and their values, in command-line order.
  std::vector<std::pair<std::string, std::string>> Values;
  bool Yes = false;
  // --reopen: the extraction log of the run to go on with.
  std::string ReopenLog;
  // --no-log: a signal stops the run without leaving its extraction log.
  bool NoLog = false;
  TSaveOptions Save;
  // The search engine dialog for this run: the country chosen, and the rows of a file in place
  // of the dialog's list (never saved).
  std::optional<int> Country;
  std::optional<std::vector<settings::TSearchEngine>> Engines;
};

// The friendly options are short forms of component settings.
const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& FriendlyOptions() {
  // In each entry the last pair has an empty value as a placeholder for what the user typed, and
  // the pairs before it are fixed settings that choose the mode. A new option must keep its
  // value-taking component last.
  static const std::map<std::string, std::vector<std::pair<std::string, std::string>>> options{
      {"--site", {{"optWebSiteOrDirs", "1"}, {"cboMainUrl", ""}}},
      {"--keywords", {{"optSearchEngines", "1"}, {"memKeywords", ""}}},
      {"--url-file", {{"optURLsFromFile", "1"}, {"txtURLFileName", ""}}},
      {"--folder", {{"cboSaveFolder", ""}}},
      {"--depth", {{"optProcessMaxPageVisit", "1"}, {"txtSearchDepth", ""}}},
      {"--pages", {{"optGeneralProcessFirstPageOnly", "1"}, {"txtProcessMaxPageVisit", ""}}},
      {"--threads", {{"txtMaximumThreads", ""}}},
  };
  return options;
}

// std::stol stops quietly at the first character it cannot use, so the count of characters used is
// compared with the length: "12x" uses 2 of 3 and is refused. Text without a number and numbers
// too large for long throw, which also gives false. The value may have been changed even when the
// result is false.
bool IsWholeNumber(const std::string& text, long& value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size();
}

// The friendly options' values are checked here, by name: a number option takes a whole number
// no smaller than the dialog's least for its edit (the dialog would give a text that is no
// number its fallback).
std::string CheckFriendlyValue(const std::string& option, const std::string& value) {
  if (const auto least = settings::LeastNumberOf(FriendlyOptions().at(option).back().first)) {
    long number = 0;
    if (!IsWholeNumber(value, number) || number < *least) {
      return option + " takes a whole number of " + std::to_string(*least) + " or more, not '" +
             value + "'";
    }
  } else if (option == "--url-file") {
    std::error_code error;
    const auto status = std::filesystem::status(value, error);
    if (std::filesystem::is_directory(status)) return option + " '" + value + "' is a folder, not a file";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      return option + " '" + value + "' is not a regular file";
    }
  }
  return {};
}

// --country and --engines: the search engine dialog's country and list for this run.
std::string AddEngineOption(TRunOptions& options, const std::string& option,
                            const std::string& value) {
  if (option == "--country") {
    long number = 0;
    // The range is tested while the number is still a long, so the cast to int below cannot cut
    // it.
    if (!IsWholeNumber(value, number) || number < 0 || number >= settings::CountryCount) {
      return option + " takes a country number from 0 to " +
             std::to_string(settings::CountryCount - 1) + ", not '" + value + "'";
    }
    options.Country = static_cast<int>(number);
    return {};
  }
  std::error_code error;
  // Unlike --url-file, a missing file is refused here, because its rows are loaded during parsing,
  // before a form exists.
  if (!std::filesystem::is_regular_file(value, error)) {
    return option + " '" + value + "' is no file";
  }
  try {
    options.Engines = settings::LoadEngineFile(value);
  } catch (const base::EFileError& failure) {
    return option + ": " + failure.what();
  }
  return {};
}

// Empty on success, else the reason the command line was refused.
std::string ParseOptions(int argc, char** argv, TRunOptions& options) {
  // Parsing stops at the first bad argument. Branches that take a value step i past it, so the
  // value is not read as an option of its own.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--country" || arg == "--engines") {
      if (i + 1 >= argc) return arg + " needs a value";
      if (std::string error = AddEngineOption(options, arg, argv[++i]); !error.empty()) {
        return error;
      }
    } else if (arg == "--yes") {
      options.Yes = true;
    } else if (arg == "--no-log") {
      options.NoLog = true;
    } else if (arg == "--reopen") {
      if (i + 1 >= argc) return arg + " needs a value";
      options.ReopenLog = argv[++i];
    } else if (arg == "--follow-external") {
      // A switch without a value, so it sits outside the friendly table, whose entries all take
      // one.
      options.Values.emplace_back("chkFollowExternalURL", "1");
    } else if (IsSaveOption(arg)) {
      if (i + 1 >= argc) return arg + " needs a value";
      if (std::string error = AddSaveOption(options.Save, arg, argv[++i]); !error.empty()) return error;
    } else if (arg == "--set" || FriendlyOptions().contains(arg)) {
      if (i + 1 >= argc) return arg + " needs a value";
      const std::string value = argv[++i];
      if (arg == "--set") {
        // The split is at the first equals sign, so "txtA=b=c" sets txtA to "b=c". An empty value
        // is allowed, an empty name is not.
        const auto eq = value.find('=');
        if (eq == std::string::npos || eq == 0) return "--set takes COMPONENT=VALUE";
        options.Values.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        // --set has no entry in the friendly table, and the at() below would throw for it.
        continue;
      }
      if (std::string bad = CheckFriendlyValue(arg, value); !bad.empty()) return bad;
      // The last pair of each friendly option takes the value.
      const auto& pairs = FriendlyOptions().at(arg);
      // The fixed pairs go in ahead of the value: "--depth 3" adds optProcessMaxPageVisit=1 and
      // then txtSearchDepth=3. An option with a single pair, such as --folder, skips the loop.
      for (std::size_t k = 0; k + 1 < pairs.size(); ++k) options.Values.push_back(pairs[k]);
      options.Values.emplace_back(pairs.back().first, value);
    } else {
      return "unknown argument '" + arg + "'";
    }
  }
  return {};
}

const char* KindName(ui::MsgKind kind) {
  switch (kind) {
    case ui::MsgKind::Warning: return "warning";
    case ui::MsgKind::Error: return "error";
    case ui::MsgKind::Information: return "information";
    case ui::MsgKind::Confirmation: return "question";
  }
  // Reached only by a value outside the four listed. With no default in the switch, a compiler can
  // still warn when a new kind is left out.
  return "message";
}

// Message texts break their lines with CR.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  return text;
}

// What the runner learns of the run from the engine's events: the values it prints, the URL log
// (shown when the run did not complete) and how the run ended.
class TRunWatch {
 public:
  TRunWatch(crawl::TCrawlEngine& engine, const state::CrawlState& state) {
    crawl::TRunEvents& e = engine.Events();
    e.CheckpointWritten.Connect([&state](const std::string& log) {
      std::cerr << "checkpoint " << log << ", addresses " << crawl::CountText(state.EmailCount)
                << "\n";
    });
    e.ValueShown.Connect([this](crawl::TShownValue value, const std::string& text) {
      values_[value] = text;
    });
    // The last lines, as the window's URL log keeps them: a line a page would grow with the run.
    e.LogLine.Connect([this](const std::string& line) {
      if (log_.size() >= app::LogMaxLines) log_.pop_front();
      log_.push_back(line);
    });
    e.LogCleared.Connect([this] { log_.clear(); });
    e.RunEnded.Connect([this](crawl::TRunEndReason reason) {
      ended_ = reason;
      QCoreApplication::quit();
    });
  }

  // Queue length and speed are the texts the engine last showed, while the other figures are read
  // from the state at the moment of printing.
  void PrintProgress(const state::CrawlState& state) const {
    std::cerr << "queued " << Value(crawl::TShownValue::UrlQueued) << ", processed "
              << crawl::CountText(state.TotalPagesRead) << ", threads "
              << crawl::CountText(state.DownloadSession.RunningThreads) << ", speed "
              << Value(crawl::TShownValue::TransferSpeed) << ", addresses "
              << crawl::CountText(state.EmailCount) << "\n";
  }
  void PrintUrlLog() const {
    for (const std::string& line : log_) std::cerr << line << "\n";
  }
  std::optional<crawl::TRunEndReason> Ended() const { return ended_; }

 private:
  std::string Value(crawl::TShownValue value) const {
    const auto it = values_.find(value);
    // A value the engine has not shown yet prints as 0, as in a progress line early in the run.
    return it == values_.end() ? std::string("0") : it->second;
  }

  std::map<crawl::TShownValue, std::string> values_;
  std::deque<std::string> log_;
  std::optional<crawl::TRunEndReason> ended_;
};

// The dialog's values as the options set them, confirmed and captured into the run's request,
// and the run started from it. 2 when an option or the dialog's checks refused the values (the
// dialog's own message is already on standard error), else 0, started or not.
int ConfirmAndStart(const TRunOptions& options, app::TMainForm& main,
                    crawl::TCrawlEngine& engine,
                    std::optional<settings::TReopenedLog> reopened) {
  settings::TNewSessionForm& form = *main.NewSessionForm;
  app::PrepareDialog(form, reopened.has_value());
  for (const auto& [name, value] : options.Values) {
    if (const std::string error = ui::SetComponentValue(form, name, value); !error.empty()) {
      std::cerr << "quarvel-cli: " << error << "\n";
      return 2;
    }
  }
  // After the dialog's showing steps, which select the stored country.
  if (options.Country) main.SearchEnginesForm->SelectCountry(*options.Country);
  if (options.Engines) main.SearchEnginesForm->UseEngines(*options.Engines);
  std::optional<settings::TRunRequest> request = app::ConfirmDialog(form, std::move(reopened));
  if (!request) return 2;
  engine.StartRun(std::move(*request));
  return 0;
}

// The run the command line asks for: a new one, or the run of an extraction log going on (a log
// that cannot be reopened says why, and no run starts).
int StartFromOptions(const TRunOptions& options, ui::Services& services,
                     app::TMainForm& main, crawl::TCrawlEngine& engine) {
  if (options.ReopenLog.empty()) return ConfirmAndStart(options, main, engine, std::nullopt);
  std::optional<settings::TReopenedLog> reopened =
      app::EnterReopen(services, main.State, *main.NewSessionForm, options.ReopenLog);
  if (!reopened) return 0;
  const int status = ConfirmAndStart(options, main, engine, std::move(reopened));
  app::LeaveReopen(main.State, *main.NewSessionForm);
  return status;
}

}  // namespace

void PrintRunUsage(std::ostream& out) {
  out << "       quarvel-cli [--set COMPONENT=VALUE]... [--site URL] [--url-file FILE]\n"
         "                   [--keywords TEXT] [--engines FILE] [--country N]\n"
         "                   [--folder DIR] [--depth N] [--pages N] [--threads N]\n"
         "                   [--follow-external] [--yes] [--no-log] [--save FILE]...\n"
         "                   [--save-columns A,B]\n"
         "       quarvel-cli --reopen LOGFILE [--set COMPONENT=VALUE]... [--yes] [--no-log]\n"
         "  runs one extraction as if the new-extraction dialog had been set so and\n"
         "  confirmed, starting from the stored settings of the window program (read, never\n"
         "  written); --reopen goes on with a stopped run from its extraction log\n"
         "  (Extraction.log) instead, the dialog filled from the log before the --set values.\n"
         "  --set NAME=VALUE   a component of the dialog by its name: check boxes and radio\n"
         "                     buttons 1/0, drop-down lists and radio groups an item index,\n"
         "                     memos their lines separated by \\n, edits their text\n"
         "  --site URL         --set optWebSiteOrDirs=1 --set cboMainUrl=URL\n"
         "  --url-file FILE    --set optURLsFromFile=1 --set txtURLFileName=FILE\n"
         "  --keywords TEXT    --set optSearchEngines=1 --set memKeywords=TEXT (lines\n"
         "                     separated by \\n): the keywords go to the search engines\n"
         "  --engines FILE     the engines of FILE (lines NAME,URL-WITH-{SEARCH_KEYWORD},1 as in\n"
         "                     the engine/ files) in place of the search engine dialog's list,\n"
         "                     for this run only\n"
         "  --country N        the country of the search engine dialog (0 to 43) and its list\n"
         "  --folder DIR       --set cboSaveFolder=DIR\n"
         "  --depth N          --set optProcessMaxPageVisit=1 --set txtSearchDepth=N\n"
         "  --pages N          --set optGeneralProcessFirstPageOnly=1 --set txtProcessMaxPageVisit=N\n"
         "  --threads N        --set txtMaximumThreads=N\n"
         "  --follow-external  --set chkFollowExternalURL=1\n"
         "  --yes              answer Yes to the program's questions (default No)\n";
  PrintSaveUsage(out);
  out << "  Progress goes to standard error every second, and a line \"checkpoint LOG,\n"
         "  addresses N\" whenever the run's checkpoint is written (every minute): should the\n"
         "  program die, those addresses are in the data files and --reopen LOG goes on.\n"
         "  Ctrl+C (SIGINT), SIGTERM or SIGHUP stops the whole run, keeps what was found\n"
         "  and leaves its extraction log (the line \"extraction log: FILE\" says where);\n"
         "  with --no-log no log is left. At the end standard output gets the line\n"
         "  \"done: N addresses, M pages, T s, folder DIR\".\n"
         "  Exit status: 0 done, 1 the run did not start, reached no server, could not\n"
         "  write its data files (the summary says how many addresses are missing) or its\n"
         "  extraction log, 2 bad arguments or a dialog that refused the settings, 3 a\n"
         "  --save file not written, 130 stopped by SIGINT, 143 by SIGTERM, 129 by SIGHUP.\n";
}

int RunExtraction(int argc, char** argv) {
  TRunOptions options;
  if (const std::string error = ParseOptions(argc, argv, options); !error.empty()) {
    std::cerr << "quarvel-cli: " << error << "\n";
    return 2;
  }

  QCoreApplication application(argc, argv);
  // The run reads the window program's stored settings and never writes them: what it stores
  // (the dialog's values on closing, say) stays in memory.
  const platform::QSettingsStore stored;
  base::OverlaySettingsStore store(stored);
  platform::HeadlessServices services(&store);
  services.SetMessagePolicy([&options](const std::string& text, ui::MsgKind kind,
                                       ui::MsgButtons buttons) {
    const bool question = buttons == ui::MsgButtons::YesNo;
    const ui::MsgAnswer answer =
        question ? (options.Yes ? ui::MsgAnswer::Yes : ui::MsgAnswer::No) : ui::MsgAnswer::OK;
    std::cerr << KindName(kind) << ": " << Printable(text);
    if (question) std::cerr << " -> " << (answer == ui::MsgAnswer::Yes ? "yes" : "no");
    std::cerr << "\n";
    return answer;
  });

  app::TMainForm main(services);
  main.FormCreate();
  if (const std::string error = PrepareSaves(main, options.Save); !error.empty()) {
    std::cerr << "quarvel-cli: " << error << "\n";
    return 2;
  }
  settings::TNewSessionForm& form = *main.NewSessionForm;
  platform::CurlHttpClientFactory factory;
  app::TRunCommands commands(main, form, factory);
  crawl::TCrawlEngine& engine = commands.Engine();

  TRunWatch watch(engine, main.State);
  const auto stop = [&] {
    std::cerr << "stopping the run\n";
    if (options.NoLog) {
      engine.StopRun();
    } else {
      engine.StopAndSave();
    }
  };
  // A signal while the URL file is read ends the reading; the run it starts is stopped at once.
  TStopSignals stopSignals([&](int) {
    if (engine.RunInProgress()) {
      stop();
    } else {
      engine.StopLoadingUrls();
    }
  });
  // A run from a URL file starts once the file is read: with no run the wait is over.
  engine.Events().StartSettled.Connect([&](bool started) {
    if (!started) {
      QCoreApplication::quit();
    } else if (stopSignals.Received() != 0) {
      stop();
    }
  });
  QElapsedTimer clock;
  clock.start();
  if (const int status = StartFromOptions(options, services, main, engine); status != 0) {
    return status;
  }

  if (engine.RunInProgress() || engine.StartPending()) {
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] { watch.PrintProgress(main.State); });
    progress.start(1000);
    QCoreApplication::exec();
  }

  const bool saved = SaveResultFiles(main, services, options.Save);
  if (!engine.Completed()) {
    watch.PrintUrlLog();
    return 1;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", clock.elapsed() / 1000.0);
  const std::size_t unwritten = engine.UnwrittenAddresses();
  std::cout << "done: " << crawl::CountText(main.State.EmailCount) << " addresses";
  if (unwritten > 0) std::cout << " (" << crawl::CountText(unwritten) << " not written)";
  std::cout << ", " << crawl::CountText(main.State.TotalPagesRead) << " pages, " << seconds
            << " s, folder " << main.State.DownloadSession.SaveInFolder << "\n";
  if (unwritten > 0 || engine.UnwrittenUrls() > 0 || engine.RunFolderLost()) {
    std::cerr << "quarvel-cli: the data files are incomplete: " << engine.WriteFailure() << "\n"
              << "quarvel-cli: " << crawl::CountText(unwritten) << " addresses and "
              << crawl::CountText(engine.UnwrittenUrls()) << " URLs could not be written\n";
    return 1;
  }
  if (const int signal = stopSignals.Received(); signal != 0) {
    if (!options.NoLog) {
      if (engine.SavedLog().empty()) {
        std::cerr << "quarvel-cli: the extraction log could not be written\n";
        return 1;
      }
      std::cout << "extraction log: " << engine.SavedLog() << "\n";
    }
    return 128 + signal;
  }
  return saved ? 0 : 3;
}

}  // namespace quarvel::cli
