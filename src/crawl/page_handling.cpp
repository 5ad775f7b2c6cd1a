// A finished response: is it a page, does it pass the page-text filter, what the analysis finds
// in it and applying that, the per-site limits, the contact search and the one-page-per-site
// flush.

#include <algorithm>

#include "analysis/local_name.h"
#include "analysis/result_pages.h"
#include "analysis/url_routines.h"
#include "base/file_utils.h"
#include "base/list_search.h"
#include "base/text_compare.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"
#include "crawl/site_context_of.h"

namespace quarvel::crawl {

namespace {

// The longest file name the file systems of this platform hold, in bytes.
constexpr std::size_t MaxFileNameLength = 255;

std::string LowerExtension(const std::string& name) {
  return base::LowerAscii(analysis::ExtractFileExt(name));
}

}  // namespace

const std::shared_ptr<const analysis::TSiteContext>& TCrawlEngine::SiteContext() {
  // Before the first site (a URL file being read) the links are read as of no site.
  static const state::TSiteFolders noSite;
  const state::TSiteFolders& folders = site_ ? site_->Folders() : noSite;
  if (!siteContext_ || !DescribesRunState(*siteContext_, state_, folders)) {
    siteContext_ = SiteContextOf(state_, folders);
  }
  return siteContext_;
}

// The local name of a URL outside the current site records that URL as an external one.
std::string TCrawlEngine::LocalNameOf(const std::string& url) {
  analysis::TFindings externals;
  std::string name = analysis::LocalNameOf(*SiteContext(), nameTexts_, url, externals);
  applier_.ApplyExternals(externals, Pending(), Frontier());
  return name;
}

// The file name under which the run keeps the page of url, and tests for one kept before: the
// local name made safe, so that no URL can make the program write outside the run folder, and
// empty when no file could have it (the file system's names hold at most 255 bytes).
std::string TCrawlEngine::FileNameOf(const std::string& url) {
  std::string name = analysis::SafeLocalName(LocalNameOf(url));
  if (name.size() > MaxFileNameLength) name.clear();
  return name;
}

// A page the run keeps is written under its file name once it has been read.
void TCrawlEngine::KeepPage(const TResponse& response) {
  if (!response.IsPage || state_.DeleteDownloadedFiles || response.FromSearchEngines) return;
  const std::string& name = response.FileName;
  if (name.empty()) return;
  base::WriteFileBytes(state_.DownloadSession.SaveInFolder + name, response.Body);
  state_.RunFolderFiles.insert(name);
}

// Steps up to the release: the document of the response is kept for its page or dropped, and
// the client leaves ClientList (its slot stays taken). Returns whether the run is paused
// (nothing more to do).
bool TCrawlEngine::HandleResponse(state::THttpCli& sender, TResponse& response) {
  Ignoring([&] {
    sender.RcvdStream = nullptr;
    response.Url = sender.URL;
    response.ContentType = sender.ContentType();
    const std::string& url = response.Url;
    response.FromSearchEngines = state_.FromSearchEngines;
    // The page test reads the extension of the URL's local name.
    response.FileName = FileNameOf(url);
    const std::string& name = response.FileName;
    std::string* document = downloads_.DocumentOf(sender);
    response.IsContactResult = !state_.FromSearchEngines && state_.Settings->InteliSpidering &&
                               !ContactSearchAddress().empty() &&
                               analysis::IsSearchQueryUrl(url, ContactSearchAddress());
    if (StopRequested() || downloads_.IsPutBack(sender)) return;
    if (document != nullptr) {
      site_->PageRead();
      Show(TShownValue::UrlProcessed, CountText(site_->PagesRead()));
      state_.TotalPagesRead += 1;
      Show(TShownValue::TotalPageRead, CountText(state_.TotalPagesRead));
      const std::string ext = LowerExtension(name);
      response.IsPage =
          (base::LowerAscii(sender.ContentType()).find("text/html") != std::string::npos ||
           base::OccursIn(ext, state_.PageExtensions)) &&
          !base::OccursIn(ext, state_.ImageExtensions);
      const auto size = static_cast<std::int64_t>(document->size());
      if (response.IsPage && size > DocumentSizeCap(*state_.Settings) && Frontier().QueuedCount() > 0) {
        response.IsPage = false;
      }
      response.Analysable = response.IsPage;
      if (response.Analysable) response.Body = std::move(*document);
    } else if (!state_.FromSearchEngines && state_.Settings->ShowAllErrorSites &&
               !response.IsContactResult && sender.TlsFailure().empty()) {
      events_.SiteFailed.Emit(base::LowerAscii(analysis::UrlFolder(url)));
    }
  });
  ReleaseClient(sender);
  return IsPaused();
}

bool TCrawlEngine::PassesTextFilter(const std::string& body) const {
  const std::string text = base::LowerAscii(body);
  const state::ExtractionSettings& settings = *state_.Settings;
  const std::vector<std::string>& lines = settings.Filter_Text;
  const auto occurs = [&](const std::string& line) {
    return !line.empty() && text.find(line) != std::string::npos;
  };
  if (settings.Filter_Text_Mode == 0) return std::any_of(lines.begin(), lines.end(), occurs);
  return std::all_of(lines.begin(), lines.end(), occurs);
}

// A page that failed a test still gives its links, never its addresses; a contact query's
// result page gives the results on its host. The analysis runs away from the event loop; the
// download keeps its slot until its findings are applied.
void TCrawlEngine::Analyse(TResponse response) {
  TPageJob job;
  job.Site = SiteContext();
  job.Url = response.Url;
  job.ContentType = response.ContentType;
  job.ExtractEmail = response.IsPage && state_.Settings->ExtractEmail;
  job.ContactResults = response.IsPage && response.IsContactResult;
  job.Bytes = std::move(response.Body);
  const std::uint64_t id = ++lastJob_;
  analysing_.emplace(id, response.Url);
  pool_.Submit(std::move(job), [this, id, response = std::move(response)](
                                   TPageJob done, analysis::TPageFindings findings) mutable {
    response.Body = std::move(done.Bytes);
    AnalysisDone(id, response, findings);
  });
}

// A page whose URL a stop-and-save put back in the queue gives nothing here: the reopened run
// reads it again.
void TCrawlEngine::AnalysisDone(std::uint64_t job, TResponse& response,
                                const analysis::TPageFindings& findings) {
  analysing_.erase(job);
  if (droppedAnalyses_.erase(job) > 0) {
    response.IsPage = false;
    PageDone(response, {});
    return;
  }
  PageDone(response, findings);
}

void TCrawlEngine::ApplySiteLimits() {
  if (site_->PageLimitReached(*state_.Settings, state_.FromSearchEngines)) {
    SetState(SiteEndFrom(runState_));
  }
}

void TCrawlEngine::QueueContactSearch(const std::string& url) {
  const state::ExtractionSettings& settings = *state_.Settings;
  if (ContactSearchAddress().empty() || state_.FromSearchEngines || state_.StopQueueing ||
      !settings.InteliSpidering || analysis::IsSearchQueryUrl(url, ContactSearchAddress())) {
    return;
  }
  const std::string host = base::LowerAscii(analysis::HostOf(url));
  if (!site_->NewContactHost(host)) return;
  if (settings.ExtractEmail) {
    Frontier().PutFront(ContactSearchAddress() + "search?q=+contact+OR+email+site:" + host +
                             "&btnG=Google+Search");
  }
}

void TCrawlEngine::FlushOnePagePerSite() {
  const state::ExtractionSettings& settings = *state_.Settings;
  if (settings.ProcessOnlyFirstHTMLPage && settings.ExtractEmail &&
      site_->PagesRead() % EmailFlushPeriod == 0 && !Pending().PendingEmails.Empty()) {
    SavePending(true);
  }
}

}  // namespace quarvel::crawl
