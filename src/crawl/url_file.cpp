// Reading the start list of a run from a URL file, line by line behind a progress strip whose
// stop button starts the run with the URLs read so far.

#include "analysis/link_rules.h"
#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/finally.h"
#include "base/string_file_stream.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/tls_hosts.h"

namespace quarvel::crawl {

void TCrawlEngine::StopLoadingUrls() { SetState(TRunState::UrlFileCut); }

bool TCrawlEngine::ReadUrlFile() {
  state::TDownloadSession& s = state_.DownloadSession;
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
  const bool follow = state_.Settings->FollowExternalURL;

  TLoadingStrip strip{true, "正在载入 URL: ", 0, size};
  const auto hideStrip = [&] { events_.LoadingShown.Emit(TLoadingStrip{}); };
  // While the file is read a click on "新建" starts no second run; the run starts from no run.
  SetState(TRunState::ReadingUrlFile);
  const base::TFinally read([this] { SetState(TRunState::Idle); });
  try {
    ui::WaitCursor wait(services_);
    events_.LoadingShown.Emit(strip);
    const std::string exclude = state_.Settings->Filter_mem_DonotExtractSites;

    base::TStringFileStream file(fileName, base::TFileMode::OpenRead);
    file.MaxLineLength = base::MaxListLineLength;
    std::string line;
    for (;;) {
      services_.ProcessMessages();
      if (runState_ == TRunState::UrlFileCut) break;
      file.ReadLine(line);
      if (line.empty()) break;
      strip.Position = file.Position();
      events_.LoadingShown.Emit(strip);
      line = TakeUrl(state_, base::Trim(line));
      const std::string lower = base::LowerAscii(line);
      if (lower.rfind("http://", 0) != 0) continue;
      const std::string ext = base::LowerAscii(analysis::ExtractFileExt(LocalNameOf(line)));
      if (!analysis::PassesFileTypeFilter(*state_.Settings, ext)) continue;
      if (!exclude.empty() &&
          exclude.find(base::LowerAscii(analysis::SiteDomainOf(line))) != std::string::npos) {
        continue;
      }
      if (state_.Settings->ForceBackSlash) line = analysis::AddFolderSlash(line);
      if (follow) {
        state_.Frontier.AddStartSite(line);
      } else {
        state_.Frontier.AppendUncounted(line);
      }
    }
  } catch (const std::exception& error) {
    hideStrip();
    Refuse(error.what(), ui::MsgKind::Error);
    return false;
  }
  hideStrip();

  state::TFrontier& frontier = state_.Frontier;
  if (follow && !frontier.Sites().Empty()) {
    frontier.AppendUncounted(frontier.TakeSite());
    Show(TShownValue::SitesWaiting, CountText(frontier.Sites().Count()));
  }
  if (frontier.Queue().Empty() && frontier.Sites().Empty()) {
    ClearLog();
    AddLogLine("未在文件中找到 URL:");
    AddLogLine(base::LowerAscii(fileName));
    AddLogLine("");
    AddLogLine("注意: 该文件每行必须包含 1 个 URL 并且 URL 不可以指向图像或二进制文件。");
    return false;
  }
  state_.OnStartSource = false;
  ClearLog();
  s.MainURL = frontier.Queue().Front();
  if (follow) Show(TShownValue::CurrentSite, s.MainURL);
  return true;
}

}  // namespace quarvel::crawl
