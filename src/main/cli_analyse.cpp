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
#include "platform/headless_services.h"
#include "settings/capture_settings.h"
#include "settings/new_session_form.h"
#include "state/crawl_state.h"

namespace quarvel::cli {
namespace {

namespace fs = std::filesystem;

// Prints each finding the moment the analysis reports it. Every counter change follows exactly
// one append to the counter's list, so the list's last entry is the finding.
class TFindingsPrinter : public analysis::TSilentAnalysisSink {
 public:
  TFindingsPrinter(state::CrawlState& state, std::ostream& out) : state_(state), out_(out) {}

  void ShowCounter(analysis::TShownCounter counter) override {
    using analysis::TShownCounter;
    switch (counter) {
      case TShownCounter::QueuedCount:
        Print("queue", state_.DownloadSession.URLQueue);
        break;
      case TShownCounter::ExternalUrlCount:
        Print("external", state_.ExternalSiteList);
        break;
      case TShownCounter::SavedUrlCount:
        Print("saved-url", state_.DownloadSession.PendingURLs);
        break;
      case TShownCounter::EmailCount:
        // Every address is printed with its row, so none may count toward the display limit.
        state_.EmailCount = 0;
        break;
    }
  }
  void AddEmailRow(const std::string& address, const std::string&,
                   const std::string& title) override {
    out_ << "email\t" << address << "\t" << title << "\n";
  }

 private:
  void Print(const char* kind, const state::UrlList& list) {
    out_ << kind << '\t' << list[list.Count() - 1] << '\n';
  }

  state::CrawlState& state_;
  std::ostream& out_;
};

// "a\nb" on the command line (a backslash and an n) or a real line break separate entries.
std::vector<std::string> ListEntries(const std::string& value) {
  std::vector<std::string> entries;
  std::string current;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      entries.push_back(current);
      current.clear();
      ++i;
    } else if (value[i] == '\n') {
      entries.push_back(current);
      current.clear();
    } else if (value[i] != '\r') {
      current += value[i];
    }
  }
  if (!current.empty() || !entries.empty()) entries.push_back(current);
  std::erase_if(entries, [](const std::string& e) { return e.empty(); });
  return entries;
}

bool ToBool(const std::string& value, bool& result) {
  const std::string v = base::LowerAscii(value);
  if (v == "1" || v == "true" || v == "on" || v == "yes") return result = true, true;
  if (v == "0" || v == "false" || v == "off" || v == "no") return result = false, true;
  return false;
}

bool ToInt(const std::string& value, int& result) {
  try {
    std::size_t used = 0;
    result = std::stoi(value, &used);
    return used == value.size();
  } catch (const std::exception&) {
    return false;
  }
}

using TSetter = std::function<bool(state::CrawlState&, const std::string&)>;

TSetter Flag(bool state::CrawlState::*field) {
  return [field](state::CrawlState& s, const std::string& v) { return ToBool(v, s.*field); };
}
TSetter SessionFlag(bool state::TDownloadSession::*field) {
  return [field](state::CrawlState& s, const std::string& v) {
    return ToBool(v, s.DownloadSession.*field);
  };
}
TSetter List(state::UrlList state::CrawlState::*field) {
  return [field](state::CrawlState& s, const std::string& v) {
    (s.*field).Assign(ListEntries(v));
    return true;
  };
}
TSetter SessionList(state::UrlList state::TDownloadSession::*field) {
  return [field](state::CrawlState& s, const std::string& v) {
    (s.DownloadSession.*field).Assign(ListEntries(v));
    return true;
  };
}

// The crawl state's own names that change what a page yields.
const std::map<std::string, TSetter>& Setters() {
  using S = state::CrawlState;
  using D = state::TDownloadSession;
  static const std::map<std::string, TSetter> setters{
      {"MainURL",
       [](S& s, const std::string& v) {
         s.DownloadSession.MainURL = v;
         analysis::SetSiteFolders(s, v);
         return true;
       }},
      {"Depth", [](S& s, const std::string& v) { return ToInt(v, s.DownloadSession.Depth); }},
      {"QueuedCount",
       [](S& s, const std::string& v) { return ToInt(v, s.DownloadSession.QueuedCount); }},
      {"BinaryFilesExtList",
       [](S& s, const std::string& v) {
         s.BinaryFilesExtList = base::LowerAscii(v);
         s.DownloadSession.FileTypeFilter = s.BinaryFilesExtList;
         return true;
       }},
      {"FileTypeFilter",
       [](S& s, const std::string& v) {
         s.DownloadSession.FileTypeFilter = v;
         return true;
       }},
      {"ExtractEmail", SessionFlag(&D::ExtractEmail)},
      {"StayWithinFullURL", SessionFlag(&D::StayWithinFullURL)},
      {"FileTypeFilterOn", SessionFlag(&D::FileTypeFilterOn)},
      {"AllFileTypes", SessionFlag(&D::AllFileTypes)},
      {"Filter_URL_Include", SessionList(&D::Filter_URL_Include)},
      {"Filter_URL_Exclude", SessionList(&D::Filter_URL_Exclude)},
      {"Filter_Data_Email_Include", SessionList(&D::Filter_Data_Email_Include)},
      {"Filter_Data_Email_Exclude", SessionList(&D::Filter_Data_Email_Exclude)},
      {"FollowExternalURL", Flag(&S::FollowExternalURL)},
      {"ExtractExternalURL", Flag(&S::ExtractExternalURL)},
      {"ExtractExternalURL_BaseURL", Flag(&S::ExtractExternalURL_BaseURL)},
      {"ExternalURL_GetBaseURLOnly", Flag(&S::ExternalURL_GetBaseURLOnly)},
      {"ExternalURL_IgnoreCaseOfURLs", Flag(&S::ExternalURL_IgnoreCaseOfURLs)},
      {"SpiderExternalURLUnlimited", Flag(&S::SpiderExternalURLUnlimited)},
      {"ProcessOnlyFirstHTMLPage", Flag(&S::ProcessOnlyFirstHTMLPage)},
      {"DomainCheck", Flag(&S::DomainCheck)},
      {"OnStartSource", Flag(&S::OnStartSource)},
      {"FromSearchEngines", Flag(&S::FromSearchEngines)},
      {"FromURLFile", Flag(&S::FromURLFile)},
      {"StopQueueing", Flag(&S::StopQueueing)},
      {"DomainList", List(&S::DomainList)},
      {"SearchEngineDomains", List(&S::SearchEngineDomains)},
  };
  return setters;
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
  state::TDownloadSession& session = state.DownloadSession;
  session.MainURL = form.cboMainUrl.Text();
  session.SaveInFolder = runFolder;
  settings::CaptureSettings(form, state);
  analysis::SetSiteFolders(state, session.MainURL);
  state.OnStartSource = true;
  state.PageExtensions = ".html.htm.shtml.shtm.phtml.stm.cgi.idc.asp.php.php3.chm";
  state.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
}

int UsageError(const std::string& message) {
  std::cerr << "quarvel-cli analyse: " << message << "\n";
  PrintAnalyseUsage(std::cerr);
  return 2;
}

// A folder of its own for one analysis: the page is copied in (the analysis deletes what it
// read) beside an empty run folder. Removed again on every path.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::error_code error;
    path_ = fs::temp_directory_path(error) / ("quarvel-analyse-" + std::to_string(getpid()));
    fs::remove_all(path_, error);
    fs::create_directories(path_ / "run", error);
  }
  ~TScratchFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  std::string Page() const { return (path_ / "page").string(); }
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
      if (eq == std::string::npos || !Setters().contains(value.substr(0, eq))) {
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
  std::ofstream(scratch.Page(), std::ios::binary) << bytes;

  state::CrawlState state;
  PrepareFreshRun(state, pageUrl, scratch.RunFolder());
  for (const auto& [name, value] : sets) {
    if (!Setters().at(name)(state, value)) {
      return UsageError("cannot use '" + value + "' for " + name);
    }
  }
  TFindingsPrinter printer(state, std::cout);
  analysis::TAnalysisContext ctx{state, printer};
  std::string pageText;
  analysis::AnalysePage(ctx, pageUrl, scratch.Page(), pageText);
  std::cout.flush();
  return 0;
}

}  // namespace quarvel::cli
