#pragma once
// The extraction log: what a stopped run leaves in its folder so that it can be reopened - its
// frontier lists, one entry a line, and "Extraction.log", 35 lines of settings: the run's own
// values where the run changes them from site to site, the new-extraction dialog's state as the
// run was confirmed for the rest. No proxy or server credentials are in it.
//
// The writer (crawl) takes ExtractionLogLines, with the dialog's values the run request carries
// (CaptureLoggedDialog), and the lists; reopening (app/run_requests.h) puts the lines back into
// the dialog (ApplyExtractionLog) with the dialog in its reopen mode, and the run's request
// carries the values ApplyExtractionLog returns.

#include <string>
#include <vector>

#include "state/crawl_state.h"

namespace quarvel::settings {

class TNewSessionForm;

// The log folder in the run folder, and its files.
inline constexpr const char* ExtractionLogFolder = "Extraction_log";
inline constexpr const char* ExtractionLogName = "Extraction.log";
inline constexpr const char* AllUrlListName = "AllURLList.txt";
inline constexpr const char* QueueListName = "URLsNotDownloaded.txt";
inline constexpr const char* ExternalSiteListName = "ExternalSiteList.txt";
// The hosts whose contact search was queued; only in logs of intelligent runs.
inline constexpr const char* ContactHostListName = "ISDNL.txt";

// What the log keeps of the dialog: its values as they stood when the run was confirmed
// (CaptureLoggedDialog), the memos as comma texts.
struct TLoggedDialog {
  bool GeneralProcessFirstPageOnly = false;
  std::string ProcessMaxPageVisit;
  bool ExtractEmail = false;
  bool SaveExternalURLList = false;
  bool FollowExternalURL = false;
  bool SpiderExternalURLUnlimited = false;
  std::string ExternalDepth;
  bool ExternalStayWithinFullUrl = false;
  bool ExternalProcessFirstPageOnly = false;
  std::string ExternalProcessMaxPageVisit;
  int ExternalSpideringMode = 0;
  bool SpiderBaseURLOnly = false;
  bool IgnoreCaseOfURLs = false;
  bool StopSiteOnFirstEMailFound = false;
  bool StopSiteOnFirstEMailFoundNow = false;
  std::string IncludeFilter;
  std::string ExcludeFilter;
  bool FileMustContain = false;
  int TextFilterCondition = 0;
  std::string ContainingText;
  std::string EmailIncludeFilter;
  std::string EmailExcludeFilter;
  std::string Keywords;
  int CountryIndex = 0;
  bool operator==(const TLoggedDialog&) const = default;
};
TLoggedDialog CaptureLoggedDialog(const TNewSessionForm& form);

// The 35 lines of "Extraction.log" for the run as it stands; logFolder ends in "/" and starts
// the first three lines, the full names of the list files.
std::vector<std::string> ExtractionLogLines(const TLoggedDialog& dialog,
                                            const state::CrawlState& state,
                                            const std::string& logFolder);

// What the reopened run goes on with, beside what the confirmed dialog gives.
struct TResumeValues {
  int Depth = 0;
  bool StayWithinFullURL = false;
  bool ProcessOnlyFirstHTMLPage = true;
  bool InteliSpidering = false;
};

// Puts the lines of a log into the dialog: each line that is present and holds its key sets
// its control; a missing or unreadable line leaves the control as it is.
TResumeValues ApplyExtractionLog(TNewSessionForm& form, const std::vector<std::string>& lines);

// The dialog while a run is being reopened: the stored settings loaded (the showing leaves them
// to this, so that the log's values win), the search-engine source chosen with its keyword memo
// emptied, and the source, keyword and folder controls locked; caption
// "重新打开搜集 - 设置/确认设置". Leaving chooses the search-engine source again, unlocks them and
// gives the dialog back its caption "新建搜集设置" (call it with the Reopening flag cleared).
void EnterReopenMode(TNewSessionForm& form);
void ShowReopenCaption(TNewSessionForm& form);
void LeaveReopenMode(TNewSessionForm& form);

}  // namespace quarvel::settings
