#pragma once
// The state of the one run that exists at a time: the record DownloadSession with the values of
// the current site, the frontier, the settings snapshot, counters and run flags beside it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "state/extraction_settings.h"
#include "state/frontier.h"
#include "state/site_frontier.h"
#include "state/http_cli.h"
#include "state/site_folders.h"
#include "state/site_pending.h"
#include "state/url_list.h"

namespace quarvel::state {

// Counters are shown with thousands separators and never wrap.
using TCounter = long double;

struct TDownloadSession {
  std::string MainURL;
  std::string SaveInFolder;
  int RunningThreads = 0;
};

// The run variables beside the record.
struct CrawlState {
  TDownloadSession DownloadSession;
  // The external sites still to visit.
  TFrontier Frontier;
  // The queue and AllURLList no site holds: the start list the run makes before its first site
  // (handed to the site when it starts), and the last site's after its end, until the next
  // site or run. A site in progress has its own (crawl/site_crawl.h).
  TSiteFrontier SiteFrontier;
  // What the sites that ended could not write (their writes failed): the next site's batch
  // starts with it, and a run that ends says how much of it its data files lack. The pending
  // lists of a site in progress are its own (crawl/site_crawl.h).
  TSitePending Unwritten;
  // The settings of the current site; never null (the defaults before the first capture).
  TSettingsSnapshot Settings = std::make_shared<const ExtractionSettings>();
  // The start site whose server the server credentials are sent to (that host, or its twin
  // with or without "www.", on its port) in a run from a start site; empty (no server) in runs
  // from a URL file or search engines. External sites never get them.
  std::string CredentialsServer;

  // The names of the files in the run folder: read when the run starts, and every page the run
  // keeps is added. The link rules ask it instead of the disk, so nothing else should write into
  // a run folder while a run uses it.
  std::unordered_set<std::string> RunFolderFiles;

  std::string PageExtensions;
  std::string ImageExtensions;

  // The hosts (lower case, ":port" as written) fetched over TLS, in a run that reaches HTTPS
  // sites: their URLs are kept in the http:// form and shown as https://.
  std::unordered_set<std::string> TlsHosts;

  TCounter ExternalUrlCount = 0;
  TCounter EmailCount = 0;
  TCounter SavedUrlCount = 0;
  TCounter TotalPagesRead = 0;
  TCounter TotalBytesReceived = 0;
  std::int64_t SpeedIntervalBytes = 0;
  // 0 until the first response of the program's life; never reset by a run.
  std::int64_t ResponseSeen = 0;

  bool OnStartSource = false;
  bool FromSearchEngines = false;
  bool FromURLFile = false;
  // "停止队列网站": nothing new is queued from here on. It stops nothing in flight, so it is the
  // user's choice for the run and no state of it (the engine's run state is crawl/run_state.h).
  bool StopQueueing = false;
  bool Reopening = false;
  bool DeleteDownloadedFiles = true;

  // "." + root domain of each listed search engine.
  UrlList SearchEngineDomains;
};

// Resets the record to its values before a run's settings are captured: the per-run lists and
// the queue of the site emptied, the settings the defaults. The external sites stay.
void ResetRunState(CrawlState& state);

// The active downloads, in start order.
using TClientList = std::vector<std::unique_ptr<THttpCli>>;

}  // namespace quarvel::state
