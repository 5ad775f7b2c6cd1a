#pragma once
// The crawl engine: starts a run, drives every download through its events, switches sites and
// ends the run. It works on the crawl state and drives the main window through references to
// the components it shows its progress in; it never sees a Qt widget or a socket.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/analysis_context.h"
#include "output/data_files.h"
#include "state/crawl_state.h"
#include "state/http_cli.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/services.h"
#include "ui/timer.h"

namespace quarvel::settings {
class TNewSessionForm;
struct ExtractionSettings;
}  // namespace quarvel::settings

namespace quarvel::crawl {

// Downloads are aborted once more than this many document bytes have arrived; a stored page
// larger than this is discarded while URLs are waiting.
inline constexpr std::int64_t DocumentSizeCap = 150 * 1024;
// A site crawled with depth 1 outside one-page-per-site mode ends after this many pages.
inline constexpr int DepthOnePageCap = 200;
// In one-page-per-site runs the pending addresses are written every this many pages.
inline constexpr int EmailFlushPeriod = 20;

// The file whose presence beside the program keeps the downloaded pages after their analysis.
inline constexpr const char* KeepFilesMarker =
    "_do_not_delete_downloaded_file_71820QKW902RT3318H2067BX90172UZ8080917271_.txt";

// The main-window components the crawl reads and drives.
struct TCrawlView {
  ui::Button& btnNew;
  ui::Button& btnOpenData;
  ui::Button& btnStopEnitreExtraction;
  ui::Button& btnPause;
  ui::Button& btnSaveData;
  ui::Button& btnStop;
  ui::Button& btnStopLoadingURLs;
  ui::MenuItem& mnuStopQueueURL;  // "停止队列网站(&Q)"
  ui::Label& lblStatus;
  ui::ProgressBar& ProgressBar1;
  ui::Memo& Memo1;  // the URL log
  ui::Memo& Memo2;  // the e-mail log
  ui::Edit& txtCurrentSite;
  ui::Edit& txtUrlQueued;
  ui::Edit& txtURLProcessed;
  ui::Edit& txtThreadRunning;
  ui::Edit& txtTransferSpeed;
  ui::Edit& txtTrafficReceived;
  ui::Edit& txtURLFound;
  ui::Edit& txtURLFound_LastBox;
  ui::Edit& txtTotalPageRead;
  ui::Edit& txtEmailFound;
  ui::ListBox& ListBox_InactiveSites;
  ui::ListView& ListView_Email;
  ui::MenuItem& DisplayDatainListPanel1;
  ui::MenuItem& AutoSaveData1;
  ui::Timer& Timer_CheckRequestStatus;
  ui::Timer& Timer_DataTransferSpeed;
};

// Main-window steps the crawl calls but does not own.
struct TMainWindowSteps {
  std::function<void()> ClearResults;
  std::function<void()> ShowEmailTab;
  std::function<void()> UpdateCountLabel;
};

class TMainWindowSink;

class TCrawlEngine {
 public:
  TCrawlEngine(ui::Services& services, state::CrawlState& state, state::TClientList& clients,
               state::THttpCliFactory& factory, settings::TNewSessionForm& newSessionForm,
               TCrawlView view, TMainWindowSteps steps);
  ~TCrawlEngine();
  TCrawlEngine(const TCrawlEngine&) = delete;
  TCrawlEngine& operator=(const TCrawlEngine&) = delete;

  // Starting a run ("新建", Ctrl+N) and the stop button of the URL-file progress strip.
  void btnNewClick();
  void btnStopLoadingURLsClick();
  // Stops the current site: aborts its downloads; the run moves on when the last one ends.
  void StopSessionNOW2Click();
  // Stops the whole run, keeping what was found.
  void StopEntireExtraction();

  // The request cycle.
  void StartDownload(const std::string& url);
  void ReleaseClient(state::THttpCli& client);
  void DispatchDownloads();
  void HttpCli1HeaderBegin(state::THttpCli& sender);
  void HttpCli1HeaderData(state::THttpCli& sender);
  void HttpCli1DocBegin(state::THttpCli& sender);
  void HttpCli1DocData(state::THttpCli& sender, const char* data, std::size_t length);
  void HttpCli1DocEnd(state::THttpCli& sender);
  void HttpCli1StateChange(state::THttpCli& sender);
  void HttpCli1RequestDone(state::THttpCli& sender, int requestType, int errorCode);
  void Timer_CheckRequestStatusTimer();
  void Timer_DataTransferSpeedTimer();

  // Site switching and the end of a run.
  void NextExternalSite();

  // A run has started and has not yet ended (downloads may still be draining).
  bool RunInProgress() const;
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
  // Called once when a run ends: completed, stopped, or refused by the first server.
  std::function<void()> OnRunEnded;

  // The search service that answers contact queries ("http://host/"); empty switches the
  // contact search of the intelligent mode off.
  std::string ContactSearchAddress;

  // Errors the event handlers swallowed in this run (a bad response never stops the crawl).
  int IgnoredErrors() const { return ignoredErrors_; }
  const std::string& LastIgnoredError() const { return lastIgnoredError_; }

 private:
  // Runs one step of an event handler; an error inside it is counted and swallowed here, the
  // one place where the crawl ignores errors.
  void Ignoring(const std::function<void()>& step);

  // Run start (run_start.cpp).
  bool BuildStartList();
  bool ReadUrlFile();
  void StartQueuedFront();
  bool KeepFilesMarkerExists();

  // Request cycle helpers (request_cycle.cpp).
  std::filesystem::path LocalFileOf(const std::string& url);
  void CloseStream(state::THttpCli& client);
  std::filesystem::path FileForDocument(state::THttpCli& client);
  void KeepPage(const std::filesystem::path& file, const std::string& url);
  bool HandleResponse(state::THttpCli& sender, std::string& url, std::filesystem::path& file,
                      bool& isPage, bool& isContactResult);
  bool PassesTextFilter(const std::filesystem::path& file);
  void Analyse(const std::string& url, const std::filesystem::path& file, bool isPage,
               bool isContactResult);
  void ApplySiteLimits();
  void QueueContactSearch(const std::string& url);
  void FlushOnePagePerSite();
  void RefusedFirstResponse(state::THttpCli& sender);

  // Site switching (site_switch.cpp).
  void EndOfSiteStep();
  void CommonTail();
  bool RemoveDoNotExtractSites(const std::string& exclude);
  void CompleteRun();
  void RemoveEmptyRunFolder();
  // A write into the run folder failed: remembered for the end of the run, and a folder that
  // is gone stops the run instead of letting every further URL and address go nowhere.
  void NoteWriteFailure(const output::TWriteResult& result);
  bool RunFolderMissing() const;
  void StopForLostRunFolder();
  void CleanExtractionLog();
  void SavePending(bool emails);

  // Display helpers.
  void AddLogLine(const std::string& line);
  void ShowQueuedCount();
  void ShowThreadsRunning();
  void SetIdleCheck(bool enabled);
  void StopTimers();
  void EndRun();

  ui::Services& services_;
  state::CrawlState& state_;
  state::TClientList& clients_;
  state::THttpCliFactory& factory_;
  settings::TNewSessionForm& form_;
  TCrawlView view_;
  TMainWindowSteps steps_;
  std::unique_ptr<settings::ExtractionSettings> settings_;
  std::unique_ptr<TMainWindowSink> sink_;
  analysis::TAnalysisContext ctx_;

  // The file of each download whose document has begun, and its stream while the body
  // arrives. A document is written under its local name + ".part<n>" and takes the local name
  // only when the run keeps it: a page still in flight is never taken for a page already on
  // disk, and two URLs with one local name never write into (or delete) each other's file.
  struct TDownloadFile {
    std::filesystem::path Path;
    std::unique_ptr<std::ofstream> Stream;
  };
  std::unordered_map<state::THttpCli*, TDownloadFile> downloads_;
  unsigned downloadSerial_ = 0;
  // Released clients wait here until their own event has returned.
  std::vector<std::unique_ptr<state::THttpCli>> released_;
  bool runInProgress_ = false;
  bool completed_ = false;
  bool runFolderLost_ = false;
  std::string writeFailure_;
  int ignoredErrors_ = 0;
  std::string lastIgnoredError_;
};

}  // namespace quarvel::crawl
