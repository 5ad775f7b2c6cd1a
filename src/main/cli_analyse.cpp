#include "main/cli_analyse.h"

#include <unistd.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "analysis/page_analysis.h"
#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/text_compare.h"
#include "crawl/findings_applier.h"
#include "crawl/site_context_of.h"
#include "state/settings_fields.h"
#include "platform/headless_services.h"
#include "settings/capture_settings.h"
#include "settings/new_session_form.h"
#include "state/crawl_state.h"

namespace quarvel::cli {
namespace {

namespace fs = std::filesystem;

// Prints each finding the moment it is applied to the run.
class TFindingsPrinter final : public crawl::TFindingsObserver {
 public:
  // Keeps a reference, so the stream must outlive the printer.
  explicit TFindingsPrinter(std::ostream& out) : out_(out) {}
  void LinkQueued(const std::string& url) override { out_ << "queue\t" << url << '\n'; }
  void SiteAdded(const std::string& url) override { out_ << "external\t" << url << '\n'; }
  void UrlSaved(const std::string& url) override { out_ << "saved-url\t" << url << '\n'; }
  // The unnamed second string is left out of the output.
  void AddressAccepted(const std::string& address, const std::string&,
                       const std::string& title) override {
    out_ << "email\t" << address << '\t' << title << '\n';
  }

 private:
  std::ostream& out_;
};

// The return value tells whether the text was understood, and result receives the flag itself:
// "Off" sets result to false and returns true, while "2" returns false and leaves result alone.
bool ToBool(const std::string& value, bool& result) {
  const std::string v = base::LowerAscii(value);
  if (v == "1" || v == "true" || v == "on" || v == "yes") return result = true, true;
  if (v == "0" || v == "false" || v == "off" || v == "no") return result = false, true;
  return false;
}

// The values of the run beside its settings that change what a page yields.
using TRunSetter = std::function<bool(state::CrawlState&, const std::string&)>;

// Takes a pointer to the member, so one setter works on whichever state it is later given.
TRunSetter Flag(bool state::CrawlState::*field) {
  return [field](state::CrawlState& s, const std::string& v) { return ToBool(v, s.*field); };
}

const std::map<std::string, TRunSetter>& RunSetters() {
  using S = state::CrawlState;
  static const std::map<std::string, TRunSetter> setters{
      {"MainURL",
       [](S& s, const std::string& v) {
         s.DownloadSession.MainURL = v;
         return true;
       }},
      {"OnStartSource", Flag(&S::OnStartSource)},
      {"FromSearchEngines", Flag(&S::FromSearchEngines)},
      {"FromURLFile", Flag(&S::FromURLFile)},
      {"StopQueueing", Flag(&S::StopQueueing)},
      {"SearchEngineDomains",
       [](S& s, const std::string& v) {
         state::ExtractionSettings lists;
         const bool set =
             state::SetSettingFromText(lists, *state::FindSettingField("DomainList"), v);
         s.SearchEngineDomains = lists.DomainList;
         return set;
       }},
  };
  return setters;
}

// Names are checked while the arguments are read; ApplySet relies on this when it dereferences the
// field it looks up.
bool KnownName(const std::string& name) {
  return RunSetters().contains(name) || state::FindSettingField(name) != nullptr;
}

// The state of a fresh start-site run of the page's site, as the new-extraction dialog sets it
// up with every default (none of the stored settings of the window program).
void PrepareFreshRun(state::CrawlState& state, const std::string& pageUrl,
                     const std::string& runFolder) {
  platform::HeadlessServices services;
  settings::TNewSessionForm form(services, state, runFolder);
  form.ResetForNewRun();
  form.FormShow();
  form.optWebSiteOrDirs.SetChecked(true);
  form.cboMainUrl.SetText(analysis::UrlPrefix(pageUrl, 1));
  state::ResetRunState(state);
  state.DownloadSession.MainURL = form.cboMainUrl.Text();
  state.DownloadSession.SaveInFolder = runFolder;
  state.Settings = std::make_shared<const state::ExtractionSettings>(settings::CaptureSettings(form));
  state.OnStartSource = true;
  state.PageExtensions = ".html.htm.shtml.shtm.phtml.stm.cgi.idc.asp.php.php3.chm";
  state.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
}

// Applies one --set: a run value or a setting of the run's snapshot.
bool ApplySet(state::CrawlState& state, const std::string& name, const std::string& value) {
  // A run value takes precedence over a setting of the same name.
  if (const auto it = RunSetters().find(name); it != RunSetters().end()) {
    return it->second(state, value);
  }
  // The snapshot is const, so a changed copy replaces it. Each copy starts from the latest
  // snapshot, which lets several --set options add up, and a refused text leaves the snapshot as
  // it was.
  state::ExtractionSettings settings = *state.Settings;
  if (!state::SetSettingFromText(settings, *state::FindSettingField(name), value)) return false;
  state.Settings = std::make_shared<const state::ExtractionSettings>(std::move(settings));
  return true;
}

// Returns the exit code, so that callers can report and leave in one statement.
int UsageError(const std::string& message) {
  std::cerr << "quarvel-cli analyse: " << message << "\n";
  PrintAnalyseUsage(std::cerr);
  return 2;
}

// An empty run folder of its own for one analysis (the link rules look for files there),
// removed again on every path.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::error_code error;
    // The process id keeps analyses running at the same time apart: process 4711 works in
    // quarvel-analyse-4711/run/.
    path_ = fs::temp_directory_path(error) / ("quarvel-analyse-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left, since the run folder has to
    // start empty.
    fs::remove_all(path_, error);
    fs::create_directories(path_ / "run", error);
  }
  ~TScratchFolder() {
    // The error code overload reports a failure without throwing, which a destructor must not do.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  // Ends in a slash, so a file name can be appended directly.
  std::string RunFolder() const { return (path_ / "run").string() + "/"; }

 private:
  fs::path path_;
};

}  // namespace

void PrintAnalyseUsage(std::ostream& out) {
  out << "       quarvel-cli analyse PAGEFILE --url PAGEURL [--set NAME=VALUE]...\n"
         "  analyse    read one saved page as the first page of a start-site run of its\n"
         "             site and print what it gives, one line per finding:\n"
         "             queue/external/saved-url<TAB>URL, email<TAB>ADDRESS<TAB>TITLE;\n"
         "             --set changes a run value (FollowExternalURL=1, Depth=2,\n"
         "             DomainCheck=0, Filter_URL_Exclude=a\\nb, MainURL=http://host/dir/ ...)\n";
}

int RunAnalyse(int argc, char** argv) {
  std::string pageFile, pageUrl;
  std::vector<std::pair<std::string, std::string>> sets;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--url" || arg == "--set") {
      if (i + 1 >= argc) return UsageError(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--url") {
        pageUrl = value;
        continue;
      }
      const std::size_t eq = value.find('=');
      if (eq == std::string::npos || !KnownName(value.substr(0, eq))) {
        return UsageError("unknown run value in --set " + value);
      }
      sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (pageFile.empty() && !arg.starts_with("--")) {
      pageFile = arg;
    } else {
      return UsageError("unknown argument '" + arg + "'");
    }
  }
  if (pageFile.empty() || pageUrl.empty()) return UsageError("PAGEFILE and --url are needed");

  std::string bytes;
  if (!fs::is_regular_file(pageFile) || !base::ReadFileBytes(pageFile, bytes)) {
    std::cerr << "quarvel-cli analyse: cannot read the page file '" << pageFile << "'\n";
    return 2;
  }
  QCoreApplication application(argc, argv);
  TScratchFolder scratch;
  state::CrawlState state;
  PrepareFreshRun(state, pageUrl, scratch.RunFolder());
  for (const auto& [name, value] : sets) {
    if (!ApplySet(state, name, value)) return UsageError("cannot use '" + value + "' for " + name);
  }
  analysis::TAnalysisCaches caches;
  const analysis::TPageFindings findings = analysis::AnalysePage(
      *crawl::SiteContextOf(state, analysis::SiteFoldersOf(state.DownloadSession.MainURL)), caches,
      pageUrl, bytes, state.Settings->ExtractEmail);
  TFindingsPrinter printer(std::cout);
  state::TSitePending pending;
  crawl::TFindingsApplier(state, printer).Apply(pageUrl, findings, pending, state.SiteFrontier);
  std::cout.flush();
  return 0;
}

}  // namespace quarvel::cli
