// Reading the start list of a run from a URL file, line by line behind a progress strip whose
// stop button starts the run with the URLs read so far. The file is read in steps of the event
// loop, so that the events waiting (that stop button among them) run between two steps and no
// handler runs inside another; the last step goes on with the start.

#include "analysis/link_rules.h"
#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"

namespace quarvel::crawl {

TCrawlEngine::TUrlFileRead::TUrlFileRead(ui::Services& services, std::int64_t size)
    : Wait(services), Strip{true, "正在载入 URL: ", 0, size} {}

void TCrawlEngine::StopLoadingUrls() { SetState(TRunState::UrlFileCut); }

bool TCrawlEngine::ReadUrlFile() {
  const std::string fileName = state_.Settings->URLFileName;
  const std::int64_t size = base::FileSizeOf(fileName);
  if (size < 0) {
    ClearLog();
    AddLogLine("未找到文件:");
    AddLogLine(base::LowerAscii(fileName));
    return false;
  }
  state::ExtractionSettings following = *state_.Settings;
  following.FollowExternalURL = !following.ProcessOnlyFirstHTMLPage;
  UseSettings(std::move(following));

  // While the file is read a click on "新建" starts no second run; the run starts from no run.
  SetState(TRunState::ReadingUrlFile);
  TUrlFileRead& read = urlFile_.emplace(services_, size);
  try {
    events_.LoadingShown.Emit(read.Strip);
    read.File.emplace(fileName, base::TFileMode::OpenRead);
    read.File->MaxLineLength = base::MaxListLineLength;
  } catch (const std::exception& error) {
    EndUrlFile();
    Refuse(error.what(), ui::MsgKind::Error);
    return false;
  }
  Later([this] { ReadUrlChunk(); });
  return true;
}

void TCrawlEngine::ReadUrlChunk() {
  bool done = false;
  try {
    done = ReadUrlLines();
  } catch (const std::exception& error) {
    EndUrlFile();
    Refuse(error.what(), ui::MsgKind::Error);
    UrlFileStartFailed();
    return;
  }
  if (!done) {
    Later([this] { ReadUrlChunk(); });
    return;
  }
  EndUrlFile();
  if (!CompleteUrlList()) {
    UrlFileStartFailed();
    return;
  }
  Frontier().TakeNext();
  StartFromList();
  events_.StartSettled.Emit(true);
}

bool TCrawlEngine::ReadUrlLines() {
  TUrlFileRead& read = *urlFile_;
  std::string line;
  for (int i = 0; i < UrlFileChunkLines; ++i) {
    // The strip's stop, clicked among the events before this step or while a line was shown.
    if (runState_ == TRunState::UrlFileCut) return true;
    read.File->ReadLine(line);
    if (line.empty()) return true;
    read.Strip.Position = read.File->Position();
    events_.LoadingShown.Emit(read.Strip);
    AddUrlFileLine(base::Trim(line));
  }
  return false;
}

void TCrawlEngine::AddUrlFileLine(const std::string& text) {
  std::string line = TakeUrl(state_, text);
  const std::string lower = base::LowerAscii(line);
  if (lower.rfind("http://", 0) != 0) return;
  const std::string ext = base::LowerAscii(analysis::ExtractFileExt(LocalNameOf(line)));
  if (!analysis::PassesFileTypeFilter(*state_.Settings, ext)) return;
  const std::string& exclude = state_.Settings->Filter_mem_DonotExtractSites;
  if (!exclude.empty() &&
      exclude.find(base::LowerAscii(analysis::SiteDomainOf(line))) != std::string::npos) {
    return;
  }
  if (state_.Settings->ForceBackSlash) line = analysis::AddFolderSlash(line);
  if (state_.Settings->FollowExternalURL) {
    state_.Frontier.AddStartSite(line);
  } else {
    Frontier().AppendUncounted(line);
  }
}

// The hourglass and the strip go, and the run is back to no run until it starts.
void TCrawlEngine::EndUrlFile() {
  urlFile_.reset();
  events_.LoadingShown.Emit(TLoadingStrip{});
  SetState(TRunState::Idle);
}

// The start list as the file gave it; false, and the URL log says so, when it gave nothing.
bool TCrawlEngine::CompleteUrlList() {
  const bool follow = state_.Settings->FollowExternalURL;
  state::TFrontier& sites = state_.Frontier;
  state::TSiteFrontier& frontier = Frontier();
  if (follow && !sites.Sites().Empty()) {
    frontier.AppendUncounted(sites.TakeSite());
    Show(TShownValue::SitesWaiting, CountText(sites.Sites().Count()));
  }
  if (frontier.Queue().Empty() && sites.Sites().Empty()) {
    ClearLog();
    AddLogLine("未在文件中找到 URL:");
    AddLogLine(base::LowerAscii(state_.Settings->URLFileName));
    AddLogLine("");
    AddLogLine("注意: 该文件每行必须包含 1 个 URL 并且 URL 不可以指向图像或二进制文件。");
    return false;
  }
  state_.OnStartSource = false;
  ClearLog();
  state_.DownloadSession.MainURL = frontier.Queue().Front();
  if (follow) Show(TShownValue::CurrentSite, state_.DownloadSession.MainURL);
  return true;
}

void TCrawlEngine::UrlFileStartFailed() {
  runFolderLock_.Release();
  events_.StartSettled.Emit(false);
}

}  // namespace quarvel::crawl
