// What a run keeps on the disk besides its pages: the periodic writes of its data files, the
// extraction log that stop-and-save leaves, and the checkpoint of a run in progress.

#include <cstdlib>
#include <filesystem>

#include "analysis/url_routines.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"
#include "settings/capture_text.h"
#include "settings/extraction_log.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

std::chrono::milliseconds CheckpointInterval() {
  constexpr std::chrono::milliseconds everyMinute{60000};
  const char* seconds = std::getenv("QUARVEL_CHECKPOINT_SECONDS");
  if (!seconds) return everyMinute;
  const auto number = settings::WholeNumber(seconds);
  return number && *number > 0 ? std::chrono::milliseconds(*number * 1000LL) : everyMinute;
}

// --- The data files as the run goes ---------------------------------------------------------

void TCrawlEngine::SaveAllSoFar() {
  pagesAtLastWrite_ = state_.TotalPagesRead;
  if (state_.Settings->ExtractEmail) Ignoring([&] { SavePendingSoFar(true); });
  if (state_.Settings->ExtractExternalURL) Ignoring([&] { SavePendingSoFar(false); });
}

void TCrawlEngine::SaveEveryFewHundredPages() {
  if (state_.TotalPagesRead - pagesAtLastWrite_ >= PendingWritePages) SaveAllSoFar();
}

void TCrawlEngine::Timer_SavePendingTimer() {
  if (phase_ == TRunPhase::Running || phase_ == TRunPhase::Paused) SaveAllSoFar();
}

// --- The extraction log --------------------------------------------------------------------

std::vector<std::string> TCrawlEngine::LoggedQueue(const std::vector<std::string>& inFlight) const {
  std::vector<std::string> queue = inFlight;
  for (const std::string& url : state_.Frontier.Queue()) queue.push_back(url);
  const std::string& contact = ContactSearchAddress();
  const std::string contactHost = contact.empty() ? std::string() : analysis::HostOf(contact);
  if (!contactHost.empty()) {
    for (std::string& url : queue) {
      if (url.find(contactHost) != std::string::npos) url.clear();
    }
  }
  return queue;
}

// The lists keep URLs as the sites have them (https:// for a TLS host), so that reopening
// knows again which hosts speak TLS.
std::vector<output::TTextFileContent> TCrawlEngine::LogFiles(
    const std::string& folder, const std::vector<std::string>& queue) const {
  const state::TFrontier& frontier = state_.Frontier;
  const auto asTheSitesHaveThem = [&](std::vector<std::string> urls) {
    for (std::string& url : urls) url = AsTheSiteHasIt(state_, url);
    return urls;
  };
  std::vector<output::TTextFileContent> files = {
      {folder + settings::AllUrlListName, asTheSitesHaveThem(frontier.Seen().ToVector())},
      {folder + settings::QueueListName, asTheSitesHaveThem(queue)},
      {folder + settings::ExternalSiteListName, asTheSitesHaveThem(frontier.Sites().ToVector())},
  };
  if (state_.Settings->InteliSpidering) {
    files.push_back({folder + settings::ContactHostListName,
                     state_.DownloadSession.InteliSpiderHosts.ToVector()});
  }
  // Written last: a log is whole once its settings are there.
  files.push_back(
      {folder + settings::ExtractionLogName, settings::ExtractionLogLines(form_, state_, folder)});
  return files;
}

// The log of a stop-and-save, with the URLs in flight already back in the queue. The files are
// taken as the run stands before the progress strip lets other events in.
bool TCrawlEngine::WriteExtractionLog() {
  const std::string folder =
      state_.DownloadSession.SaveInFolder + settings::ExtractionLogFolder + "/";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    ReportLogFailure({false, folder, ec ? ec.message() : std::string("not a folder")});
    return false;
  }
  const std::vector<output::TTextFileContent> files = LogFiles(folder, LoggedQueue({}));

  ui::WaitCursor wait(services_);
  TLoadingStrip strip{true, "正在保存提取日志...", 0, 3};
  events_.LoadingShown.Emit(strip);
  services_.ProcessMessages();
  const output::TWriteResult result = output::ReplaceTextFiles(files, [&](std::size_t written) {
    strip.Position = std::min<std::int64_t>(static_cast<std::int64_t>(written), strip.Size);
    events_.LoadingShown.Emit(strip);
  });
  // A contact-host list of an earlier log does not belong to a run without contact searches.
  if (result.Ok && !state_.Settings->InteliSpidering) {
    fs::remove(folder + settings::ContactHostListName, ec);
  }
  events_.LoadingShown.Emit(TLoadingStrip{});
  services_.ProcessMessages();
  if (!result.Ok) {
    ReportLogFailure(result);
    return false;
  }
  savedLog_ = folder + settings::ExtractionLogName;
  return true;
}

// A log that could not be written is said in the URL log, and stop-and-save says it at once.
void TCrawlEngine::ReportLogFailure(const output::TWriteResult& result) {
  AddLogLine(output::WriteFailureLine(result) + " -------|");
  NoteWriteFailure(result);
}

// --- The checkpoint --------------------------------------------------------------------------

void TCrawlEngine::Timer_CheckpointTimer() {
  if (phase_ != TRunPhase::Running && phase_ != TRunPhase::Paused) return;
  SaveAllSoFar();
  Ignoring([&] { WriteCheckpoint(); });
}

// The run as the log of a stop-and-save would keep it, with the URLs in flight counted as not
// downloaded, while the run goes on unchanged.
void TCrawlEngine::WriteCheckpoint() {
  const std::string folder = output::CheckpointFolder(state_.DownloadSession.SaveInFolder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string reason;
  if (!checkpointLock_.Held() && !checkpointLock_.Hold(folder, reason)) {
    ReportLogFailure({false, folder + output::CheckpointLockName, reason});
    return;
  }
  std::vector<std::string> inFlight = UrlsInFlight();
  std::erase_if(inFlight,
                [&](const std::string& url) { return state_.Frontier.Queue().Contains(url); });
  const output::TWriteResult result =
      output::ReplaceTextFiles(LogFiles(folder, LoggedQueue(inFlight)));
  if (!result.Ok) {
    ReportLogFailure(result);
    return;
  }
  events_.CheckpointWritten.Emit(folder + settings::ExtractionLogName);
}

// The run folder's checkpoint goes, the one this run wrote or one a run before it left behind;
// never one that another program holds for a run that goes on there.
std::vector<std::string> TCrawlEngine::UrlsInFlight() const {
  std::vector<std::string> urls;
  for (const auto& [job, url] : analysing_) urls.push_back(url);
  for (const std::string& url : hosts_.Waiting()) urls.push_back(url);
  for (const std::string& url : downloads_.PageUrls()) urls.push_back(url);
  return urls;
}

void TCrawlEngine::RemoveCheckpoint() {
  const std::string& runFolder = state_.DownloadSession.SaveInFolder;
  std::string reason;
  if (runFolder.empty() ||
      (!checkpointLock_.Held() && !checkpointLock_.Hold(output::CheckpointFolder(runFolder), reason))) {
    return;
  }
  output::RemoveCheckpoint(runFolder);
  checkpointLock_.Release();
}

}  // namespace quarvel::crawl
