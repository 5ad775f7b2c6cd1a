// Reopening a run from its extraction log ("打开搜集"): the front end has put the log's settings
// into the new-extraction dialog in its reopen mode and the user has confirmed them; the run goes
// on from the saved queue with its lists as they were. The counters start from zero.

#include <filesystem>

#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"
#include "settings/extraction_log.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

namespace {

bool HoldsUrl(const std::vector<std::string>& queue) {
  for (const std::string& url : queue) {
    if (!base::Trim(url).empty()) return true;
  }
  return false;
}

}  // namespace

bool TCrawlEngine::ReopenRun(const settings::TRunRequest& request) {
  const settings::TReopenedLog& log = *request.Reopened;
  const bool started = AcceptRun(request) && GoOnFromLog(log);
  if (!started) runFolderLock_.Release();
  return started;
}

bool TCrawlEngine::GoOnFromLog(const settings::TReopenedLog& log) {
  const std::vector<std::string>& lines = log.Lines;
  const settings::TResumeValues& resume = log.Resume;
  state::TDownloadSession& s = state_.DownloadSession;
  s.MainURL = TakeUrl(state_, log.MainURL);
  StartSite();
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
    Refuse(error.what(), ui::MsgKind::Error);
    return false;
  }
  if (!HoldsUrl(queue)) {
    Refuse("队列中没有 URL", ui::MsgKind::Warning);
    return false;
  }
  Frontier().Restore(seen, queue);
  state_.Frontier.RestoreSites(sites);
  state_.ExternalUrlCount = static_cast<state::TCounter>(sites.size());

  state::ExtractionSettings resumed = *state_.Settings;
  resumed.Depth = resume.Depth;
  resumed.StayWithinFullURL = resume.StayWithinFullURL;
  resumed.ProcessOnlyFirstHTMLPage = resume.ProcessOnlyFirstHTMLPage;
  resumed.InteliSpidering = resume.InteliSpidering;
  UseSettings(std::move(resumed));
  const std::string contactHosts =
      (fs::path(log.LogFile).parent_path() / settings::ContactHostListName).string();
  std::error_code ec;
  if (resume.InteliSpidering && fs::is_regular_file(contactHosts, ec)) {
    try {
      site_->TakeContactHosts(base::LoadTextLines(contactHosts));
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
  Frontier().Recount();
  ShowQueuedCount();
  return true;
}

}  // namespace quarvel::crawl
