// A finished response: is it a page, does it pass the page-text filter, what the analysis finds
// in it and applying that, the per-site limits, the contact search and the one-page-per-site
// flush.

#include <algorithm>

#include "analysis/local_name.h"
#include "analysis/page_analysis.h"
#include "analysis/result_pages.h"
#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/list_search.h"
#include "base/text_compare.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"

namespace quarvel::crawl {

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const std::string& name) {
  return base::LowerAscii(analysis::ExtractFileExt(name));
}

void DeleteFile(const fs::path& file) {
  std::error_code ec;
  if (!file.empty()) fs::remove(file, ec);
}

}  // namespace

analysis::TPageContext TCrawlEngine::PageContext() const {
  return analysis::TPageContext{*state_.Settings,
                                state_.Site,
                                state_.OnStartSource,
                                state_.FromSearchEngines,
                                state_.FromURLFile,
                                state_.SearchEngineDomains,
                                state_.ImageExtensions,
                                false};
}

// The local name of a URL outside the current site records that URL as an external one.
std::string TCrawlEngine::LocalNameOf(const std::string& url) {
  analysis::TFindings externals;
  std::string name = analysis::LocalNameOf(PageContext(), url, externals);
  applier_.ApplyExternals(externals);
  return name;
}

// The one path under which the program stores, tests for or opens the download of url: the run
// folder + the local name made safe, so that no URL can make the program write outside it.
fs::path TCrawlEngine::LocalFileOf(const std::string& url) {
  const std::string safe = analysis::SafeLocalName(LocalNameOf(url));
  if (safe.empty()) return {};
  return fs::path(state_.DownloadSession.SaveInFolder + safe);
}

// A page the run keeps takes its local name once it has been read.
void TCrawlEngine::KeepPage(const fs::path& file, const std::string& url) {
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return;
  const fs::path localFile = LocalFileOf(url);
  if (!localFile.empty()) fs::rename(file, localFile, ec);
}

// Steps up to the release: the file of the response is kept as a page or discarded, and the
// client always leaves ClientList. Returns whether the run is paused (nothing more to do).
bool TCrawlEngine::HandleResponse(state::THttpCli& sender, std::string& url, fs::path& file,
                                  bool& isPage, bool& isContactResult) {
  state::TDownloadSession& s = state_.DownloadSession;
  Ignoring([&] {
    CloseStream(sender);
    url = sender.URL;
    // The page test reads the extension of the URL's local name; the document itself is in
    // the file this download wrote, if its document began at all.
    const fs::path localFile = LocalFileOf(url);
    if (const auto it = downloads_.find(&sender); it != downloads_.end()) file = it->second.Path;
    isContactResult = !state_.FromSearchEngines && state_.Settings->InteliSpidering &&
                      !ContactSearchAddress.empty() &&
                      analysis::IsSearchQueryUrl(url, ContactSearchAddress);
    if (phase_ == TRunPhase::Paused || state_.SiteStopInProgress || state_.StopSiteRequested ||
        state_.StopAllRequested) {
      DeleteFile(file);
      return;
    }
    const std::int64_t size = file.empty() ? -1 : base::FileSizeOf(file.string());
    if (size >= 0) {
      s.PagesReadThisSite += 1;
      Show(TShownValue::UrlProcessed, CountText(s.PagesReadThisSite));
      state_.TotalPagesRead += 1;
      Show(TShownValue::TotalPageRead, CountText(state_.TotalPagesRead));
      const std::string ext = LowerExtension(localFile.filename().string());
      isPage = (base::LowerAscii(sender.ContentType()).find("text/html") != std::string::npos ||
                base::OccursIn(ext, state_.PageExtensions)) &&
               !base::OccursIn(ext, state_.ImageExtensions);
      if (isPage && size > DocumentSizeCap && state_.Frontier.QueuedCount() > 0) {
        isPage = false;
        DeleteFile(file);
      }
    } else if (!state_.FromSearchEngines && state_.Settings->ShowAllErrorSites &&
               !isContactResult) {
      events_.SiteFailed.Emit(base::LowerAscii(analysis::UrlFolder(url)));
    }
  });
  ReleaseClient(sender);
  if (!isPage) DeleteFile(file);
  return phase_ == TRunPhase::Paused;
}

bool TCrawlEngine::PassesTextFilter(const fs::path& file) {
  std::string text;
  if (!base::CanOpenFile(file.string()) || !base::ReadFileBytes(file.string(), text)) {
    return false;
  }
  text = base::LowerAscii(text);
  const state::ExtractionSettings& settings = *state_.Settings;
  const std::vector<std::string>& lines = settings.Filter_Text;
  const auto occurs = [&](const std::string& line) {
    return !line.empty() && text.find(line) != std::string::npos;
  };
  if (settings.Filter_Text_Mode == 0) return std::any_of(lines.begin(), lines.end(), occurs);
  return std::all_of(lines.begin(), lines.end(), occurs);
}

// A page that failed a test still gives its links, never its addresses; a contact query's
// result page gives the results on its host. A file that is gone or cannot be opened for
// reading and writing gives nothing.
void TCrawlEngine::Analyse(const std::string& url, const fs::path& file, bool isPage,
                           bool isContactResult) {
  const bool contactResults = isPage && isContactResult;
  std::string bytes;
  bool readWhole = false;
  if (!base::ReadOpenableFile(file.string(), bytes, readWhole)) {
    if (state_.DeleteDownloadedFiles) DeleteFile(file);
    return;
  }
  if (!readWhole) bytes.clear();
  if (contactResults) {
    analysis::TPageFindings findings;
    analysis::ParseContactResults(bytes, url, findings.Items);
    applier_.Apply(url, findings);
    state_.Frontier.Recount();
    ShowQueuedCount();
  } else {
    const bool extractEmail = isPage && state_.Settings->ExtractEmail;
    ui::WaitCursor wait(services_);
    const analysis::TPageFindings findings =
        analysis::AnalysePage(PageContext(), url, bytes, extractEmail);
    applier_.Apply(url, findings);
    if (findings.TextScanned) services_.ProcessMessages();
  }
  if (state_.FromSearchEngines || state_.DeleteDownloadedFiles) DeleteFile(file);
  if (isPage && !state_.DeleteDownloadedFiles) KeepPage(file, url);
}

void TCrawlEngine::ApplySiteLimits() {
  const state::TDownloadSession& s = state_.DownloadSession;
  const state::ExtractionSettings& settings = *state_.Settings;
  if (!settings.ProcessOnlyFirstHTMLPage && settings.Depth == 1 &&
      s.PagesReadThisSite > DepthOnePageCap) {
    state_.StopSiteRequested = true;
  }
  if (settings.ProcessMaxPageVisit > 1 && s.PagesReadThisSite >= settings.ProcessMaxPageVisit) {
    state_.StopSiteRequested = true;
  }
  if (settings.StopBigBlackHoleSites && !state_.FromSearchEngines &&
      !settings.ProcessOnlyFirstHTMLPage &&
      s.PagesReadThisSite > settings.PageReadCountOfStopBigBlackHoleSites) {
    state_.StopSiteRequested = true;
  }
}

void TCrawlEngine::QueueContactSearch(const std::string& url) {
  const state::ExtractionSettings& settings = *state_.Settings;
  if (ContactSearchAddress.empty() || state_.FromSearchEngines || state_.StopQueueing ||
      !settings.InteliSpidering || analysis::IsSearchQueryUrl(url, ContactSearchAddress)) {
    return;
  }
  const std::string host = base::LowerAscii(analysis::HostOf(url));
  if (!state_.DownloadSession.InteliSpiderHosts.AddUnique(host)) return;
  if (settings.ExtractEmail) {
    state_.Frontier.PutFront(ContactSearchAddress + "search?q=+contact+OR+email+site:" + host +
                             "&btnG=Google+Search");
  }
}

void TCrawlEngine::FlushOnePagePerSite() {
  const state::TDownloadSession& s = state_.DownloadSession;
  const state::ExtractionSettings& settings = *state_.Settings;
  if (settings.ProcessOnlyFirstHTMLPage && settings.ExtractEmail &&
      s.PagesReadThisSite % EmailFlushPeriod == 0 && !s.PendingEmails.Empty()) {
    SavePending(true);
  }
}

}  // namespace quarvel::crawl
