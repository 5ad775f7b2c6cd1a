#pragma once
// What the engine tells the world about a run: the main window and the headless runner follow a
// run through these events, and never by reading each other's controls.

#include <cstdint>
#include <string>

#include "ui/services.h"
#include "ui/signal.h"

namespace quarvel::crawl {

// Idle: no run. Running: downloading (or waiting for the last downloads of a site). Paused: the
// downloads were put back and nothing is fetched until resumed. Stopping: a whole-run stop was
// asked for and the last downloads are ending.
enum class TRunPhase { Idle, Running, Paused, Stopping };

// The values of the main window's status fields, counters and current-site box.
enum class TShownValue {
  UrlQueued,        // txtUrlQueued
  UrlProcessed,     // txtURLProcessed
  ThreadRunning,    // txtThreadRunning
  TransferSpeed,    // txtTransferSpeed
  TrafficReceived,  // txtTrafficReceived
  SitesWaiting,     // txtURLFound
  UrlsSaved,        // txtURLFound_LastBox
  TotalPageRead,    // txtTotalPageRead
  EmailFound,       // txtEmailFound
  CurrentSite,      // txtCurrentSite
};

// How a run ended: it went to its end (Completed), on its own or stopped before (Stopped: a
// stop, a limit on its last site, or its folder lost), or it never reached a server.
enum class TRunEndReason { Completed, Stopped, NoServer };

// One row of the e-mail list.
struct TAddressRow {
  std::string Address;
  std::string PageUrl;
  std::string Title;
};

// The progress strip of a URL file being read.
struct TLoadingStrip {
  bool Visible = false;
  std::string Caption;
  std::int64_t Position = 0;
  std::int64_t Size = 0;
};

// A message for the user, which the front end shows as it shows messages (a message box of
// the window, a line on standard error of quarvel-cli): its text and its kind.
struct TRunNotice {
  std::string Text;
  ui::MsgKind Kind = ui::MsgKind::Information;
};

// The engine never opens a window: what the user is told travels as these events. It asks no
// question; the questions about a run (how to stop it, whether to reopen one) are the front
// end's before it calls the engine.
struct TRunEvents {
  // A run that was asked for and did not start, and why.
  ui::Signal<const TRunNotice&> RunRefused;
  // A message during a run or about a command (the list is full, the log was saved, nothing
  // to pause or resume).
  ui::Signal<const TRunNotice&> Notice;
  ui::Signal<TRunPhase> PhaseChanged;
  // A site is being crawled: its downloads can be stopped and are watched for idleness.
  ui::Signal<bool> SiteProgressChanged;
  ui::Signal<TShownValue, const std::string&> ValueShown;
  // The URL log (the window keeps about a hundred lines of it) and the hidden e-mail log.
  ui::Signal<const std::string&> LogLine;
  ui::Signal<> LogCleared;
  ui::Signal<const std::string&> EmailLogLine;
  ui::Signal<> EmailLogCleared;
  ui::Signal<const TAddressRow&> AddressListed;
  // A site from which nothing arrived, for the list of inactive sites (the window keeps each
  // once).
  ui::Signal<const std::string&> SiteFailed;
  ui::Signal<const TLoadingStrip&> LoadingShown;
  // A run from a URL file starts once the file is read, after the start was asked for: the run
  // has begun (true), or it did not start (false: RunRefused or the URL log said why).
  ui::Signal<bool> StartSettled;
  // A confirmed run begins: the results of the last one go (the e-mail tab comes forward, the
  // inactive sites go); then the result lists and counters are cleared.
  ui::Signal<> RunStarting;
  ui::Signal<> ResultsCleared;
  ui::Signal<> SiteFinished;
  ui::Signal<TRunEndReason> RunEnded;
  // The checkpoint of the run in progress was written: what was found so far is in the data
  // files, and this extraction log can reopen the run should the program die.
  ui::Signal<const std::string&> CheckpointWritten;
};

}  // namespace quarvel::crawl
