// Reading the start list of a run from a URL file, line by line behind a progress strip whose
// stop button starts the run with the URLs read so far.

#include "analysis/link_rules.h"
#include "analysis/local_name.h"
#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/string_file_stream.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "settings/extraction_settings.h"

namespace quarvel::crawl {

void TCrawlEngine::btnStopLoadingURLsClick() { state_.StopLoadingURLs = true; }

bool TCrawlEngine::ReadUrlFile() {
  state::TDownloadSession& s = state_.DownloadSession;
  const std::string& fileName = settings_->URLFileName;
  const std::int64_t size = base::FileSizeOf(fileName);
  if (size < 0) {
    view_.Memo1.Clear();
    view_.Memo1.Add("未找到文件:");
    view_.Memo1.Add(base::LowerAscii(fileName));
    return false;
  }
  state_.FollowExternalURL = !state_.ProcessOnlyFirstHTMLPage;

  const auto hideStrip = [&] {
    view_.lblStatus.SetCaption("");
    view_.lblStatus.SetVisible(false);
    view_.ProgressBar1.SetPosition(0);
    view_.ProgressBar1.SetVisible(false);
    view_.btnStopLoadingURLs.SetVisible(false);
  };
  try {
    ui::WaitCursor wait(services_);
    state_.StopLoadingURLs = false;
    view_.lblStatus.SetCaption("正在载入 URL: ");
    view_.lblStatus.SetVisible(true);
    view_.ProgressBar1.SetRange(0, size);
    view_.ProgressBar1.SetPosition(0);
    view_.ProgressBar1.SetVisible(true);
    view_.btnStopLoadingURLs.SetVisible(true);
    const std::string exclude = settings_->Filter_mem_DonotExtractSites;

    base::TStringFileStream file(fileName, base::TFileMode::OpenRead);
    std::string line;
    for (;;) {
      services_.ProcessMessages();
      if (state_.StopLoadingURLs) break;
      file.ReadLine(line);
      if (line.empty()) break;
      view_.ProgressBar1.SetPosition(file.Position());
      line = base::Trim(line);
      const std::string lower = base::LowerAscii(line);
      if (lower.rfind("http://", 0) != 0) continue;
      const std::string ext = base::LowerAscii(analysis::ExtractFileExt(analysis::LocalNameOf(ctx_, line)));
      if (!analysis::PassesFileTypeFilter(s, ext)) continue;
      if (!exclude.empty() &&
          exclude.find(base::LowerAscii(analysis::SiteDomainOf(line))) != std::string::npos) {
        continue;
      }
      if (settings_->ForceBackSlash) line = analysis::AddFolderSlash(line);
      if (state_.FollowExternalURL) {
        state_.ExternalSiteList.AddUnique(line);
      } else {
        s.URLQueue.AddUnique(line);
      }
    }
  } catch (const std::exception& error) {
    hideStrip();
    services_.MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return false;
  }
  hideStrip();
  services_.ProcessMessages();

  if (state_.FollowExternalURL && !state_.ExternalSiteList.Empty()) {
    s.URLQueue.Add(state_.ExternalSiteList.TakeFront());
    view_.txtURLFound.SetText(CountText(state_.ExternalSiteList.Count()));
  }
  if (s.URLQueue.Empty() && state_.ExternalSiteList.Empty()) {
    view_.Memo1.Clear();
    view_.Memo1.Add("未在文件中找到 URL:");
    view_.Memo1.Add(base::LowerAscii(fileName));
    view_.Memo1.Add("");
    view_.Memo1.Add("注意: 该文件每行必须包含 1 个 URL 并且 URL 不可以指向图像或二进制文件。");
    return false;
  }
  state_.OnStartSource = false;
  view_.Memo1.Clear();
  s.MainURL = s.URLQueue.Front();
  if (state_.FollowExternalURL) view_.txtCurrentSite.SetText(s.MainURL);
  return true;
}

}  // namespace quarvel::crawl
