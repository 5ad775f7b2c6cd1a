#pragma once
// How the page analysis talks to the main window without seeing it. The analysis reads and
// changes the crawl state directly (lists, counters, flags) and tells the window what to show
// through this interface; the crawl engine implements it on the main form, quarvel-cli and the
// tests implement it on their own.
//
// Call order the implementer can rely on: every ShowCounter call follows exactly one change of
// that counter, made right after exactly one entry was appended to the counter's list:
//   QueuedCount      -> one URL appended to DownloadSession.URLQueue (and AllURLList)
//   ExternalUrlCount -> one URL appended to ExternalSiteList
//   SavedUrlCount    -> one URL appended to DownloadSession.PendingURLs
//   EmailCount       -> one address appended to DownloadSession.PendingEmails
// (The contact-result reading of ParseResultPage appends to URLQueue without counting; the
// engine recounts QueuedCount after it.) So the last entry of the list is the one just found.

#include <cstddef>
#include <string>

namespace quarvel::analysis {

// The counters of the main window the analysis changes. The window shows the value from the
// crawl state with "%.0n": QueuedCount in txtUrlQueued, ExternalUrlCount in txtURLFound,
// SavedUrlCount in txtURLFound_LastBox, EmailCount in txtEmailFound.
enum class TShownCounter { QueuedCount, ExternalUrlCount, SavedUrlCount, EmailCount };

class TAnalysisSink {
 public:
  virtual ~TAnalysisSink() = default;

  virtual void ShowCounter(TShownCounter counter) = 0;

  // The hidden log memo Memo2 (e-mail lines, and external sites found from search results).
  // The analysis itself applies the "clear it when it holds more than 100 lines" rule
  // (AddMemo2LogLine below).
  virtual std::size_t Memo2LineCount() = 0;
  virtual void ClearMemo2() = 0;
  virtual void AddMemo2Line(const std::string& line) = 0;

  // One row of ListView_Email (caption address, sub-items page URL and page title); the window
  // then runs UpdateCountLabel.
  virtual void AddEmailRow(const std::string& address, const std::string& pageUrl,
                           const std::string& title) = 0;

  // The check marks of the menu items DisplayDatainListPanel1 and AutoSaveData1, read at the
  // moment an address is accepted (the user may change them during a run).
  virtual bool DisplayDataInListPanel() = 0;
  virtual bool AutoSaveData() = 0;

  // A modal message box without owner, exclamation icon and one OK button (the display-limit
  // warning). It blocks until closed.
  virtual void ShowWarning(const std::string& caption, const std::string& text) = 0;

  // The first-address rule in its "stop at once" mode: the stop-current-site command
  // StopSessionNOW2Click with btnStop as sender (aborts the site's active downloads).
  virtual void StopSiteNow() = 0;

  // The hourglass pointer (calls nest) and "process pending messages" (may run other handlers,
  // so the analysis re-reads the run flags after it).
  virtual void PushWaitCursor() = 0;
  virtual void PopWaitCursor() = 0;
  virtual void ProcessMessages() = 0;
};

// A sink that shows nothing: the base of sinks that care about a few of the reports only.
class TSilentAnalysisSink : public TAnalysisSink {
 public:
  void ShowCounter(TShownCounter) override {}
  std::size_t Memo2LineCount() override { return 0; }
  void ClearMemo2() override {}
  void AddMemo2Line(const std::string&) override {}
  void AddEmailRow(const std::string&, const std::string&, const std::string&) override {}
  bool DisplayDataInListPanel() override { return true; }
  bool AutoSaveData() override { return true; }
  void ShowWarning(const std::string&, const std::string&) override {}
  void StopSiteNow() override {}
  void PushWaitCursor() override {}
  void PopWaitCursor() override {}
  void ProcessMessages() override {}
};

// Memo2 keeps about a hundred lines: it is emptied before a line is added once it holds more.
inline void AddMemo2LogLine(TAnalysisSink& sink, const std::string& line) {
  if (sink.Memo2LineCount() > 100) sink.ClearMemo2();
  sink.AddMemo2Line(line);
}

// Shows the hourglass for the lifetime of the object, also when the analysis throws.
class TSinkWaitCursor {
 public:
  explicit TSinkWaitCursor(TAnalysisSink& sink) : sink_(sink) { sink_.PushWaitCursor(); }
  ~TSinkWaitCursor() { sink_.PopWaitCursor(); }
  TSinkWaitCursor(const TSinkWaitCursor&) = delete;
  TSinkWaitCursor& operator=(const TSinkWaitCursor&) = delete;

 private:
  TAnalysisSink& sink_;
};

}  // namespace quarvel::analysis
