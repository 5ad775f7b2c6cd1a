// Reopening a run from its extraction log ("打开搜集"): the log's settings go into the
// new-extraction dialog in its reopen mode, the user confirms them, and the run goes on from
// the saved queue with its lists as they were. The counters start from zero.

#include <filesystem>

#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/string_file_stream.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"
#include "settings/extraction_log.h"
#include "settings/new_session_form.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

namespace {

constexpr const char* InvalidLog = "提取日志文件无效!";
constexpr const char* MissingFiles =
    "缺少文件!\r下列的所有文件都必须存在:\r\r“AllURLList.txt”、“URLsNotDownloaded.txt”、“ExternalSiteList.txt”";

// Lines 0 to 2 name the three list files, by full path, and each of them is there.
bool ListFilesPresent(const std::vector<std::string>& lines) {
  const char* names[] = {settings::AllUrlListName, settings::QueueListName,
                         settings::ExternalSiteListName};
  for (std::size_t i = 0; i < 3; ++i) {
    std::error_code ec;
    if (!base::EndsWithText(lines[i], names[i]) || !fs::is_regular_file(lines[i], ec)) return false;
  }
  return true;
}

// The start URL of line 3, or empty when it is no web address.
std::string LoggedStartUrl(const std::string& line) {
  const std::size_t equals = line.find('=');
  const std::string url = equals == std::string::npos ? line : line.substr(equals + 1);
  const std::string lower = base::LowerAscii(url);
  const bool web = lower.find("http://") != std::string::npos ||
                   lower.find("https://") != std::string::npos;
  return web ? url : std::string();
}

bool HoldsUrl(const std::vector<std::string>& queue) {
  for (const std::string& url : queue) {
    if (!base::Trim(url).empty()) return true;
  }
  return false;
}

}  // namespace

bool TCrawlEngine::OpenSession(const std::string& logFile) {
  std::vector<std::string> lines;
  try {
    lines = base::LoadTextLines(logFile);
  } catch (const base::ELineTooLong& error) {
    services_.MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return false;
  } catch (const base::EFileError&) {
    // A log that cannot be read is no log: the message below says so.
  }
  if (lines.size() < 7) {
    services_.MessageBox(InvalidLog, ui::MsgKind::Warning, ui::MsgButtons::OK);
    return false;
  }
  if (!ListFilesPresent(lines)) {
    services_.MessageBox(MissingFiles, ui::MsgKind::Warning, ui::MsgButtons::OK);
    return false;
  }
  const bool started = ReopenRun(logFile, lines);
  if (!started) runFolderLock_.Release();
  state_.Reopening = false;
  settings::LeaveReopenMode(form_);
  return started;
}

bool TCrawlEngine::ReopenRun(const std::string& logFile, const std::vector<std::string>& lines) {
  state_.Reopening = true;
  settings::EnterReopenMode(form_);
  const settings::TResumeValues resume = settings::ApplyExtractionLog(form_, lines);
  settings::ShowReopenCaption(form_);
  const std::string mainUrl = LoggedStartUrl(lines[3]);
  if (mainUrl.empty()) {
    services_.MessageBox(InvalidLog, ui::MsgKind::Error, ui::MsgButtons::OK);
    return false;
  }
  if (!ConfirmRun()) return false;

  state::TDownloadSession& s = state_.DownloadSession;
  s.MainURL = TakeUrl(state_, mainUrl);
  state_.Site = analysis::SiteFoldersOf(s.MainURL);
  // The dialog reopens as a search run, which sends no log-in; the log-in it holds belongs to
  // the start site of the log, as in the first run.
  state_.CredentialsServer = s.MainURL;
  // The https:// URLs of the lists make their hosts TLS hosts again.
  const auto load = [&](const std::string& file) {
    std::vector<std::string> urls = base::LoadTextLines(file);
    for (std::string& url : urls) url = TakeUrl(state_, url);
    return urls;
  };
  std::vector<std::string> seen, queue, sites;
  try {
    seen = load(lines[0]);
    queue = load(lines[1]);
    sites = load(lines[2]);
  } catch (const base::EFileError& error) {
    services_.MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return false;
  }
  if (!HoldsUrl(queue)) {
    services_.MessageBox("队列中没有 URL", ui::MsgKind::Warning, ui::MsgButtons::OK);
    return false;
  }
  state_.Frontier.Restore(seen, queue, sites);
  state_.ExternalUrlCount = static_cast<state::TCounter>(sites.size());

  state::ExtractionSettings resumed = *state_.Settings;
  resumed.Depth = resume.Depth;
  resumed.StayWithinFullURL = resume.StayWithinFullURL;
  resumed.ProcessOnlyFirstHTMLPage = resume.ProcessOnlyFirstHTMLPage;
  resumed.InteliSpidering = resume.InteliSpidering;
  UseSettings(std::move(resumed));
  const std::string contactHosts =
      (fs::path(logFile).parent_path() / settings::ContactHostListName).string();
  std::error_code ec;
  if (resume.InteliSpidering && fs::is_regular_file(contactHosts, ec)) {
    try {
      s.InteliSpiderHosts.Assign(base::LoadTextLines(contactHosts));
    } catch (const base::EFileError& error) {
      AddLogLine(error.what());
    }
  }
  state_.DeleteDownloadedFiles = !KeepFilesMarkerExists();
  TakeWrittenAddresses();

  BeginDownloading();
  SetSiteInProgress(true);
  StartFromQueue(1);
  Show(TShownValue::SitesWaiting, CountText(state_.ExternalUrlCount));
  state_.Frontier.Recount();
  ShowQueuedCount();
  return true;
}

}  // namespace quarvel::crawl
