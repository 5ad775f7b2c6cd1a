#pragma once
// The state of the one run that exists at a time: the record DownloadSession with the values
// the engine needs at every response, the frontier lists, counters and run flags beside it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/http_cli.h"
#include "state/url_list.h"

namespace quarvel::state {

// The per-site queue refuses new URLs at this count; the external-site list never grows past it.
inline constexpr long MaxQueuedUrls = 25000;
inline constexpr int MaxThreadsLimit = 25;

// Counters are shown with thousands separators and never wrap.
using TCounter = long double;

struct TDownloadSession {
  std::string MainURL;
  std::string SaveInFolder;
  int Depth = 0;
  // File-type filter: pattern text, filter on (exclude mode), all file types pass.
  std::string FileTypeFilter;
  bool FileTypeFilterOn = false;
  bool AllFileTypes = false;
  int PagesReadThisSite = 0;
  int QueuedCount = 0;
  // 64 bits: a long crawl of one big site passes 2 GiB, and a signed 32-bit sum would overflow.
  std::int64_t BytesReadThisSite = 0;
  int ProcessMaxPageVisit = 0;
  std::string Agent;
  std::string UserName;
  std::string Password;
  std::string ProxyUserName;
  std::string ProxyPassword;
  std::string ProxyAddress;
  std::string ProxyPort;
  bool ExtractEmail = false;
  int MaxThreads = 10;
  int RunningThreads = 0;
  UrlList URLQueue;
  UrlList AllURLList;
  UrlList PendingEmails;
  UrlList PendingEmailSources;
  UrlList PendingURLs;
  UrlList InteliSpiderHosts;
  bool StayWithinFullURL = false;
  UrlList Filter_URL_Include;
  UrlList Filter_URL_Exclude;
  UrlList Filter_Data_Email_Exclude;
  UrlList Filter_Data_Email_Include;
  bool Filter_Text_ON = false;
  bool TextMatchAny = false;
  UrlList Filter_Text;
  int RequestTimeOut = 0;
  bool CheckRequestTimeOut = false;
};

// The run variables beside the record.
struct CrawlState {
  TDownloadSession DownloadSession;
  // The start site whose server the server credentials are sent to (that host, or its twin
  // with or without "www.", on its port) in a run from a start site; empty (no server) in runs
  // from a URL file or search engines. External sites never get them.
  std::string CredentialsServer;

  std::string StartFolder;
  std::string SiteRoot;
  std::string SiteRootLower;
  std::string PageExtensions;
  std::string ImageExtensions;
  std::string BinaryFilesExtList;

  TCounter ExternalUrlCount = 0;
  TCounter EmailCount = 0;
  TCounter SavedUrlCount = 0;
  TCounter TotalPagesRead = 0;
  TCounter TotalBytesReceived = 0;
  std::int64_t SpeedIntervalBytes = 0;
  // 0 until the first response of the program's life; never reset by a run.
  std::int64_t ResponseSeen = 0;

  bool FollowExternalURL = false;
  bool ExtractExternalURL = false;
  bool ExtractExternalURL_BaseURL = false;
  bool ExternalURL_GetBaseURLOnly = false;
  bool ExternalURL_IgnoreCaseOfURLs = false;
  bool SpiderExternalURLUnlimited = false;
  bool ExternalURL_StopSiteOnFirstEMailFound = false;
  bool ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow = false;
  bool ProcessOnlyFirstHTMLPage = false;
  bool SaveDataInCSV = false;
  bool DomainCheck = false;
  bool StopBigBlackHoleSites = false;
  bool InteliSpidering = false;
  int PageReadCountOfStopBigBlackHoleSites = 5000;

  bool OnStartSource = false;
  bool FromSearchEngines = false;
  bool FromURLFile = false;
  bool StopQueueing = false;
  bool Reopening = false;
  bool DeleteDownloadedFiles = true;
  bool StopLoadingURLs = false;
  bool SiteStopInProgress = false;
  bool StopSiteRequested = false;
  bool StopAllRequested = false;

  // Long-lived lists: created once, emptied between runs.
  UrlList ExternalSiteList;
  UrlList DomainList;
  UrlList SearchEngineDomains;
};

// Resets the record to its values before a run's settings are captured.
void ResetRunState(CrawlState& state);
// Empties every list of the record.
void FreeRunLists(CrawlState& state);

// The active downloads, in start order.
using TClientList = std::vector<std::unique_ptr<THttpCli>>;

}  // namespace quarvel::state
