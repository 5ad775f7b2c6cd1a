#pragma once
// The crawl engine owns the run: it starts it, drives every download through its events, hands
// the pages to the analysis and applies what it found, switches sites and ends the run. Its
// state (run_state.h) changes in one place (SetState); the main window and the headless runner
// start a run with a request (StartRun), follow it through Events() and never the other way
// round. The engine opens no window: a run refused, a warning, a saved log are events the front
// end shows.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <map>
#include <unordered_set>
#include <vector>

#include "analysis/findings.h"
#include "analysis/name_hash.h"
#include "analysis/site_context.h"
#include "base/string_file_stream.h"
#include "crawl/analysis_pool.h"
#include "crawl/downloads.h"
#include "crawl/findings_applier.h"
#include "crawl/polite_hosts.h"
#include "crawl/run_events.h"
#include "crawl/run_state.h"
#include "crawl/site_crawl.h"
#include "output/atomic_files.h"
#include "output/data_files.h"
#include "output/run_checkpoint.h"
#include "settings/run_request.h"
#include "state/crawl_state.h"
#include "state/http_cli.h"
#include "ui/services.h"
#include "ui/timer.h"

namespace quarvel::crawl {

// Downloads are aborted once more document bytes than the page-size limit (MaxPageSize KB) have
// arrived; a stored page larger than it is discarded while URLs are waiting.
std::int64_t DocumentSizeCap(const state::ExtractionSettings& settings);
// A document's buffer starts with room for this many bytes, which most pages fit, so that it
// seldom grows (and copies itself) while the body arrives.
inline constexpr std::size_t DocumentReserve = 64 * 1024;
// A run's URL file is read in steps of the event loop of at most this many lines each, so that
// the events waiting (the stop button of its progress strip among them) run between two steps.
inline constexpr int UrlFileChunkLines = 1000;
// In one-page-per-site runs the pending addresses are written every this many pages.
inline constexpr int EmailFlushPeriod = 20;
// The transfer-speed display and the request-status check run at these intervals while a site
// is being crawled.
inline constexpr std::chrono::milliseconds SpeedInterval{5000};
inline constexpr std::chrono::milliseconds IdleCheckInterval{30000};
// The URL log keeps at most this many lines of a run that say a connection failed, to show them
// again when the run has ended (the log itself holds about a hundred lines).
inline constexpr std::size_t KeptFailureLines = 50;
// At most this many addresses are shown in the e-mail list during a run.
inline constexpr double EmailDisplayLimit = 25000.0;
// While a run goes on, what it found reaches its data files every this often and every this
// many pages, whichever comes first, so that a crash loses little.
inline constexpr std::chrono::milliseconds PendingWriteInterval{30000};
inline constexpr int PendingWritePages = 500;
// The checkpoint of a run in progress (its extraction log, in the run folder's
// "Extraction_checkpoint/") is written every minute; QUARVEL_CHECKPOINT_SECONDS, a whole number
// above 0, sets another interval (tests use a short one). Read here only.
std::chrono::milliseconds CheckpointInterval();

// The file whose presence beside the program keeps the downloaded pages after their analysis.
inline constexpr const char* KeepFilesMarker =
    "_do_not_delete_downloaded_file_71820QKW902RT3318H2067BX90172UZ8080917271_.txt";

class TCrawlEngine final : private TFindingsObserver, private output::TDataFileSink {
 public:
  TCrawlEngine(ui::Services& services, state::CrawlState& state, state::TClientList& clients,
               state::THttpCliFactory& factory);
  ~TCrawlEngine() override;
  TCrawlEngine(const TCrawlEngine&) = delete;
  TCrawlEngine& operator=(const TCrawlEngine&) = delete;

  TRunEvents& Events() { return events_; }
  TRunPhase Phase() const { return PhaseOf(runState_); }
  // A run has started and has not yet ended (downloads may still be draining).
  bool RunInProgress() const { return Phase() != TRunPhase::Idle; }
  // A site is being crawled: its downloads can be stopped and are watched for idleness.
  bool SiteInProgress() const { return siteInProgress_; }

  // The e-mail list of the main window shows the addresses of the run ("显示数据"), and the
  // data files are written as the run goes ("自动保存"); the user may change both during a run.
  bool DisplayDataInListPanel = true;
  bool AutoSaveData = true;

  // Starts the run the request describes ("新建" once its dialog is confirmed, or "打开搜集" with
  // the log's request); false when the run did not start (RunRefused said why; a run already
  // starting or going on refuses a second one without a word). A run from a URL file starts
  // once the file is read, in steps of the event loop after this returns: StartPending holds
  // until then, and StartSettled says whether the run began.
  bool StartRun(settings::TRunRequest request);
  // The queue and AllURLList of the current site; before the first site, the start list the
  // run makes for it; after a site, the last site's until the next one starts.
  state::TSiteFrontier& Frontier();
  const state::TSiteFrontier& Frontier() const;
  // The URL file of a run's start list is being read: that run is starting.
  bool StartPending() const {
    return runState_ == TRunState::ReadingUrlFile || runState_ == TRunState::UrlFileCut;
  }
  // Ends the reading of a URL file (the stop button of its progress strip): the run starts with
  // the URLs read so far.
  void StopLoadingUrls();
  // Stops the current site: aborts its downloads; the run moves on when the last one ends.
  void StopSite();
  // Stops the whole run, keeping what was found.
  void StopRun();
  // Stops the whole run and leaves its extraction log for a later reopening: the URLs in flight
  // (pages still being analysed among them) go back to the front of the queue first.
  void StopAndSave();
  // Where the last stop-and-save left the extraction log; empty when none was written.
  const std::string& SavedLog() const { return savedLog_; }
  // "暂停" and "继续" (a run with an empty queue can do neither, and says so). Resume returns
  // false when the run has nothing left to resume: the program then closes.
  void Pause();
  bool Resume();
  // "停止队列网站": no further site or page is queued in this run.
  void StopQueueing();
  // The program closes during a run: the run leaves its extraction log as stop-and-save does
  // (and says where), and what is pending is written.
  void AbandonRun();

  // The request cycle.
  void StartDownload(const std::string& url);
  void ReleaseClient(state::THttpCli& client);
  void DispatchDownloads();
  void HttpCli1HeaderBegin(state::THttpCli& sender);
  void HttpCli1HeaderData(state::THttpCli& sender);
  void HttpCli1DocBegin(state::THttpCli& sender);
  void HttpCli1DocData(state::THttpCli& sender, const char* data, std::size_t length);
  void HttpCli1DocEnd(state::THttpCli& sender);
  void HttpCli1RequestDone(state::THttpCli& sender, int requestType, int errorCode);
  void Timer_CheckRequestStatusTimer();
  void Timer_DataTransferSpeedTimer();
  // The periodic writes of the data files and the checkpoint (extraction_log_files.cpp).
  void Timer_SavePendingTimer();
  void Timer_CheckpointTimer();

  // Site switching and the end of a run.
  void NextExternalSite();

  // The last run went to its end ("提取已完成!"), stopped or not; false while it runs and after
  // a run that never reached a server.
  bool Completed() const { return completed_; }
  // What the data files of the last run are missing: the addresses and URLs still pending
  // because their writes failed, and the URL-log line of the last failure.
  std::size_t UnwrittenAddresses() const;
  std::size_t UnwrittenUrls() const;
  const std::string& WriteFailure() const { return writeFailure_; }
  // The run folder disappeared during the run, which then stopped.
  bool RunFolderLost() const { return runFolderLost_; }

  // Errors the event handlers swallowed in this run (a bad response never stops the crawl).
  int IgnoredErrors() const { return ignoredErrors_; }
  const std::string& LastIgnoredError() const { return lastIgnoredError_; }

 private:
  // Runs one step of an event handler; an error inside it is counted and swallowed here, the
  // one place where the crawl ignores errors.
  void Ignoring(const std::function<void()>& step);
  // Runs step as an event of its own, once the events already waiting have run (a click on a
  // stop button among them), never inside the handler that asks for it; nothing when the
  // engine is gone by then. Its errors are swallowed as a handler's.
  void Later(std::function<void()> step);

  // The run's state and the site's progress change only here, and tell the world. A move the
  // state does not allow (MoveAllowed) leaves it as it is and gives false: the run is already
  // past that point (a stop of the site while the whole run stops).
  bool SetState(TRunState state);
  void SetSiteInProgress(bool inProgress);
  // The site or the whole run is being stopped, by the user or by a site limit, or is paused.
  bool StopRequested() const { return crawl::StopRequested(runState_); }
  bool IsPaused() const { return Phase() == TRunPhase::Paused; }

  // Run start (run_start.cpp). AcceptRun resets the run, prepares its folder and takes the
  // request's settings; false when the run cannot start. Refuse says why.
  bool AcceptRun(const settings::TRunRequest& request);
  void Refuse(const std::string& text, ui::MsgKind kind);
  void Tell(const std::string& text, ui::MsgKind kind);
  // The run is running from here: its analyses get their threads.
  void BeginDownloading();
  void ResetForRun();
  bool BuildStartList(const settings::TRunRequest& request);
  // The run starts from its complete start list: the site's folders, the data files, the first
  // downloads.
  void StartFromList();
  bool ExpandSearchURLs(const std::vector<settings::TSearchEngine>& engines);
  // The URL file (url_file.cpp): ReadUrlFile opens it behind its progress strip and posts the
  // first step, false when it cannot be read; each step (ReadUrlChunk) reads at most
  // UrlFileChunkLines lines and posts the next, and the last one, at the file's end or at the
  // strip's stop, completes the start list and goes on with the start.
  bool ReadUrlFile();
  void ReadUrlChunk();
  // True at the end of the file or at the strip's stop.
  bool ReadUrlLines();
  void AddUrlFileLine(const std::string& text);
  void EndUrlFile();
  bool CompleteUrlList();
  void UrlFileStartFailed();
  void StartQueuedFront();
  bool KeepFilesMarkerExists();
  void UseSettings(state::ExtractionSettings settings);

  // A finished response on its way through the request cycle: its document, held in memory
  // while the run needs it, and what the page test made of it.
  struct TResponse {
    std::string Url;
    // The local name of Url made safe (FileNameOf), worked out once for the page test and the
    // kept page.
    std::string FileName;
    std::string Body;
    std::string ContentType;
    // The document is read by the analysis: a page, or one that failed the page-text filter.
    bool Analysable = false;
    bool IsPage = false;
    bool IsContactResult = false;
    // The run's start list came from search engines when the response arrived.
    bool FromSearchEngines = false;
  };

  // The context of the current site as the analysis reads it, built once the site (or where the
  // run stands) changed, and the local names of URLs (page_handling.cpp).
  const std::shared_ptr<const analysis::TSiteContext>& SiteContext();
  std::string LocalNameOf(const std::string& url);
  // The local name made safe for the run folder; empty when no file could have it.
  std::string FileNameOf(const std::string& url);
  bool HandleResponse(state::THttpCli& sender, TResponse& response);
  bool PassesTextFilter(const std::string& body) const;
  void Analyse(TResponse response);
  void AnalysisDone(std::uint64_t job, TResponse& response,
                    const analysis::TPageFindings& findings);
  void PageDone(const TResponse& response, const analysis::TPageFindings& findings);
  void ApplySiteLimits();
  void QueueContactSearch(const std::string& url);
  // The search service that answers contact queries ("http://host/"); empty switches the
  // contact search of the intelligent mode off.
  const std::string& ContactSearchAddress() const {
    return state_.Settings->ContactSearchAddress;
  }
  void FlushOnePagePerSite();
  void KeepPage(const TResponse& response);

  // Request cycle helpers (request_cycle.cpp).
  void LaunchDownload(const std::string& url);
  state::THttpCli& NewClient(const std::string& url);
  void EndSiteOrGoOn();
  // A finished download gives its slot up only once its page's findings are applied.
  void FreeSlot();
  void RefusedFirstResponse(state::THttpCli& sender);
  void NoteTls(state::THttpCli& sender);

  // Polite crawling (polite_crawling.cpp): what the polite hosts answer for a URL, carried out.
  enum class TPoliteStep {
    Go,     // start the download now
    Wait,   // the host is not ready: the URL goes back to the queue
    Taken,  // the URL is dropped, or it waits for its host on a slot of its own
  };
  // The dispatch looks past at most this many URLs of waiting hosts at a time.
  static constexpr std::size_t MaxWaitingLookedPast = 100;
  TPoliteStep PoliteStep(const std::string& url);
  void StartOrQueue(const std::string& url);
  void FetchRobots(const std::string& url);
  void RobotsDone(state::THttpCli& sender, const std::string& url);
  void CoolAfterRequest(const std::string& url);
  void HostCooled(const std::string& url);
  void ReleaseHostWaits();

  // Site switching (site_switch.cpp).
  void EndOfSiteStep();
  void CommonTail();
  // What follows a site that has ended: the next external site, or the end of the run.
  void SwitchSite();
  // The next external site starts, once the window shows the one before as ended.
  void StartNextSite();
  bool RemoveDoNotExtractSites(const std::string& exclude);
  void CompleteRun();
  void RemoveEmptyRunFolder();
  void CleanExtractionLog();
  // The current site starts with the run's MainURL, taking over what the sites before it could
  // not write; it ends at the switch after its end has written its batches, leaving to the run
  // what they could not.
  void StartSite();
  void EndSite();
  // The start URL of the current site; between two sites, the run's (the address the next site
  // starts with).
  const std::string& SiteMainURL() const;
  // The pending lists of the current site; between two sites, what the run keeps unwritten.
  state::TSitePending& Pending();
  const state::TSitePending& Pending() const;
  // The pending addresses (emails) or URLs to their file: the whole batch, or what is new of it
  // so far (the periodic writes).
  void SavePending(bool emails);
  void SavePendingSoFar(bool emails);
  void WritePending(bool emails, bool closeBatch);
  void SaveAllSoFar();
  void SaveEveryFewHundredPages();
  // A write into the run folder failed: remembered for the end of the run, and a folder that
  // is gone stops the run instead of letting every further URL and address go nowhere.
  void NoteWriteFailure(const output::TWriteResult& result);
  bool RunFolderMissing() const;
  void StopForLostRunFolder();
  void EndRun(TRunEndReason reason);

  // Stop and pause (stop_pause.cpp).
  // Aborts the site's downloads; a site with none left active ends at once.
  void AbortSite();
  // The whole run stops with the URLs in flight back in the queue, and its extraction log is
  // written; false when the log could not be (the URL log says why).
  bool StopAndWriteLog();
  // "搜集日志已被保存为:" with the log's file.
  void ShowSavedLog();
  // An empty queue can be neither paused nor resumed: said, and true.
  bool NothingToPause();
  void HoldRun();
  bool GoOnWithRun();
  // Starts the first waiting URLs (blank entries are passed over) while slots are free.
  void StartFromQueue(int count);
  // The URLs of the active downloads, from the last to the first, in front of the queue unless
  // it holds them (aborted when abort); their responses are discarded.
  void PutBackDownloads(bool abort);
  // Likewise the URLs waiting for their hosts and the pages still being analysed, whose
  // findings are then dropped: the queue has them to read again.
  void PutBackPagesAndWaits();
  void PutBackUnlessQueued(const std::string& url);
  // Every URL the run has taken from the queue and not finished with: pages being analysed,
  // URLs waiting for their hosts, downloads (robots.txt requests are the hosts', not the run's).
  std::vector<std::string> UrlsInFlight() const;

  // The extraction log and the checkpoint (extraction_log_files.cpp).
  // The log's files as the run stands, with these entries as its queue.
  std::vector<output::TTextFileContent> LogFiles(const std::string& folder,
                                                 output::TLineSource queue) const;
  // The queue as a log keeps it, after these entries: contact queries are never resumed, their
  // lines stay empty. The lines are taken from the run when the file is written.
  output::TLineSource LoggedQueue(std::vector<std::string> inFlight) const;
  bool WriteExtractionLog();
  void WriteCheckpoint();
  void RemoveCheckpoint();
  void ReportLogFailure(const output::TWriteResult& result);

  // Reopening (reopen.cpp).
  bool ReopenRun(const settings::TRunRequest& request);
  bool GoOnFromLog(const settings::TReopenedLog& log);
  // The addresses of the run's "EMail.txt" count as found and written (written_addresses.cpp).
  void TakeWrittenAddresses();

  // What the window shows.
  void Show(TShownValue value, const std::string& text);
  void AddLogLine(const std::string& line);
  // A line saying a connection failed: shown now, and again when the run has ended.
  void AddFailureLine(const std::string& line);
  void ClearLog();
  void ShowQueuedCount();
  void ShowThreadsRunning();

  // TFindingsObserver: the counters and rows that follow an applied finding (engine.cpp).
  void LinkQueued(const std::string& url) override;
  void SiteAdded(const std::string& url) override;
  void UrlSaved(const std::string& url) override;
  void AddressAccepted(const std::string& address, const std::string& pageUrl,
                       const std::string& title) override;
  void ApplyFirstAddressRule();
  // TDataFileSink: what the data-file writer needs of the program.
  std::uint32_t TickCount() override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  void AddUrlLogLine(const std::string& line) override;

  ui::Services& services_;
  // Steps posted to the event loop run only while this lives.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  state::CrawlState& state_;
  state::THttpCliFactory& factory_;
  // The URL file of the start list while it is read, behind the hourglass and its strip.
  struct TUrlFileRead {
    TUrlFileRead(ui::Services& services, std::int64_t size);
    ui::WaitCursor Wait;
    TLoadingStrip Strip;
    std::optional<base::TStringFileStream> File;
  };
  std::optional<TUrlFileRead> urlFile_;
  // What the site switches and the extraction log take from the dialog as the run started.
  settings::TExternalSiteValues externalSites_;
  settings::TLoggedDialog loggedDialog_;
  TRunEvents events_;
  TFindingsApplier applier_;
  TRunState runState_ = TRunState::Idle;
  bool siteInProgress_ = false;
  // The switch after a site's end is under way: posted, or the next site is about to start.
  bool siteSwitching_ = false;
  // The speed display measures from the first data block of a site on.
  bool measuringSpeed_ = false;

  // The download slots with the active clients (the window's ClientList), and the hosts.
  TDownloads downloads_;
  TPoliteHosts hosts_;
  TAnalysisPool pool_;
  std::shared_ptr<const analysis::TSiteContext> siteContext_;
  // The texts of the local names the engine works out on the event loop.
  analysis::TNameTexts nameTexts_;
  // The pages being analysed, by job in submit order, with their URLs; a stop-and-save puts
  // their URLs back and drops their findings.
  std::map<std::uint64_t, std::string> analysing_;
  std::unordered_set<std::uint64_t> droppedAnalyses_;
  std::uint64_t lastJob_ = 0;
  // The site being crawled, from its start to its end; none before the first and between two.
  std::unique_ptr<TSiteCrawl> site_;
  output::TCheckpointLock checkpointLock_;
  // Held from the start of a run to its end.
  output::TRunFolderLock runFolderLock_;
  std::string savedLog_;
  bool completed_ = false;
  // The failure lines of the run, the first KeptFailureLines of them.
  std::vector<std::string> failureLines_;
  // The start of the run yielded nothing: no server was reached.
  bool startYieldedNothing_ = false;
  bool runFolderLost_ = false;
  std::string writeFailure_;
  int ignoredErrors_ = 0;
  std::string lastIgnoredError_;
};

}  // namespace quarvel::crawl
