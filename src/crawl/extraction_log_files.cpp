// What a run keeps on the disk besides its pages: the periodic writes of its data files, the
// extraction log that stop-and-save leaves, and the checkpoint of a run in progress.

#include <cstdlib>

#include "analysis/url_routines.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"
#include "output/folder_sets.h"
#include "settings/capture_text.h"
#include "settings/extraction_log.h"

namespace quarvel::crawl {

std::chrono::milliseconds CheckpointInterval() {
  constexpr std::chrono::milliseconds everyMinute{60000};
  const char* seconds = std::getenv("QUARVEL_CHECKPOINT_SECONDS");
  if (!seconds) return everyMinute;
  const auto number = settings::WholeNumber(seconds);
  return number && *number > 0 ? std::chrono::milliseconds(*number * 1000LL) : everyMinute;
}

// --- The data files as the run goes ---------------------------------------------------------

void TCrawlEngine::SaveAllSoFar() {
  if (site_) site_->NoteWrites(state_.TotalPagesRead);
  if (state_.Settings->ExtractEmail) Ignoring([&] { SavePendingSoFar(true); });
  if (state_.Settings->ExtractExternalURL) Ignoring([&] { SavePendingSoFar(false); });
}

void TCrawlEngine::SaveEveryFewHundredPages() {
  if (site_ && site_->WriteDue(state_.TotalPagesRead, PendingWritePages)) SaveAllSoFar();
}

void TCrawlEngine::Timer_SavePendingTimer() {
  if (Phase() == TRunPhase::Running || Phase() == TRunPhase::Paused) SaveAllSoFar();
}

// --- The extraction log --------------------------------------------------------------------

output::TLineSource TCrawlEngine::LoggedQueue(std::vector<std::string> inFlight) const {
  return [this, inFlight = std::move(inFlight)](const output::TLineWriter& write) {
    const std::string& contact = ContactSearchAddress();
    const std::string contactHost = contact.empty() ? std::string() : analysis::HostOf(contact);
    const auto logged = [&](const std::string& url) {
      const bool contactQuery = !contactHost.empty() && url.find(contactHost) != std::string::npos;
      write(contactQuery ? std::string() : AsTheSiteHasIt(state_, url));
    };
    for (const std::string& url : inFlight) logged(url);
    for (const std::string& url : Frontier().Queue()) logged(url);
  };
}

// The lists keep URLs as the sites have them (https:// for a TLS host), so that reopening
// knows again which hosts speak TLS. They are written straight from the run's lists, which
// hold still while the files are written: nothing of the run moves once it stops, and a
// checkpoint is written in one go.
std::vector<output::TTextFileContent> TCrawlEngine::LogFiles(const std::string& folder,
                                                             output::TLineSource queue) const {
  const output::TLineSource seen = [this](const output::TLineWriter& write) {
    Frontier().Seen().ForEach(
        [&](const std::string& url) { write(AsTheSiteHasIt(state_, url)); });
  };
  const output::TLineSource sites = [this](const output::TLineWriter& write) {
    for (const std::string& url : state_.Frontier.Sites()) write(AsTheSiteHasIt(state_, url));
  };
  std::vector<output::TTextFileContent> files = {
      {folder + settings::AllUrlListName, {}, seen},
      {folder + settings::QueueListName, {}, std::move(queue)},
      {folder + settings::ExternalSiteListName, {}, sites},
  };
  if (state_.Settings->InteliSpidering) {
    files.push_back({folder + settings::ContactHostListName,
                     site_ ? site_->ContactHosts().ToVector() : std::vector<std::string>()});
  }
  // Written last: a log is whole once its settings are there.
  files.push_back(
      {folder + settings::ExtractionLogName, settings::ExtractionLogLines(loggedDialog_, state_, folder)});
  return files;
}

// The log of a stop-and-save, with the URLs in flight already back in the queue. The lists are
// read while they are written, in one go: no other event runs before the log is whole, so a
// download that ends meanwhile can neither end the site nor the run under it.
bool TCrawlEngine::WriteExtractionLog() {
  const std::string folder =
      state_.DownloadSession.SaveInFolder + settings::ExtractionLogFolder + "/";
  std::vector<output::TTextFileContent> files = LogFiles(folder, LoggedQueue({}));

  ui::WaitCursor wait(services_);
  TLoadingStrip strip{true, "正在保存提取日志...", 0, 3};
  events_.LoadingShown.Emit(strip);
  // The log's lists belong together: they replace the folder of an earlier log as one set.
  const output::TWriteResult result =
      output::ReplaceFolderFiles(folder, std::move(files), [&](std::size_t written) {
        strip.Position = std::min<std::int64_t>(static_cast<std::int64_t>(written), strip.Size);
        events_.LoadingShown.Emit(strip);
      });
  events_.LoadingShown.Emit(TLoadingStrip{});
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
  if (Phase() != TRunPhase::Running && Phase() != TRunPhase::Paused) return;
  SaveAllSoFar();
  Ignoring([&] { WriteCheckpoint(); });
}

// The run as the log of a stop-and-save would keep it, with the URLs in flight counted as not
// downloaded, while the run goes on unchanged.
// The checkpoint replaces the one before as a whole set, its lock file with it, so that it is
// never without one; the lock is taken again on the new file.
void TCrawlEngine::WriteCheckpoint() {
  const std::string folder = output::CheckpointFolder(state_.DownloadSession.SaveInFolder);
  std::vector<std::string> inFlight = UrlsInFlight();
  std::erase_if(inFlight,
                [&](const std::string& url) { return Frontier().Queue().Contains(url); });
  std::vector<output::TTextFileContent> files = LogFiles(folder, LoggedQueue(inFlight));
  files.push_back({folder + output::CheckpointLockName, {}});
  const output::TWriteResult result = output::ReplaceFolderFiles(folder, std::move(files));
  if (!result.Ok) {
    ReportLogFailure(result);
    return;
  }
  std::string reason;
  if (!checkpointLock_.Hold(folder, reason)) {
    ReportLogFailure({false, folder + output::CheckpointLockName, reason});
    return;
  }
  events_.CheckpointWritten.Emit(folder + settings::ExtractionLogName);
}

std::vector<std::string> TCrawlEngine::UrlsInFlight() const {
  std::vector<std::string> urls;
  for (const auto& [job, url] : analysing_) urls.push_back(url);
  for (const std::string& url : hosts_.Waiting()) urls.push_back(url);
  for (const std::string& url : downloads_.PageUrls()) urls.push_back(url);
  return urls;
}

// The run folder's checkpoint goes, the one this run wrote or one a run before it left behind;
// never one that another program holds for a run that goes on there.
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
