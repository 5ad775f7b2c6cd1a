#pragma once
// The state of a run: one value that moves only along the allowed moves, so that stopping the
// site, stopping the run, stop-and-save and the pause are states and never a set of flags that
// could disagree. The front ends see the coarser phase (PhaseOf).

#include "crawl/run_events.h"

namespace quarvel::crawl {

// Each state's comment says what holds while the run is in it.
enum class TRunState {
  // No run.
  Idle,
  // No run yet: the URL file of its start list is being read.
  ReadingUrlFile,
  // The stop of the URL file's progress strip: the run starts with the URLs read so far.
  UrlFileCut,
  // Downloading.
  Running,
  // A limit of the site or its first address: nothing new starts, what still arrives is not
  // taken, and the site ends with its last download.
  SiteEnding,
  // The site's downloads were aborted: the user's stop of the site, or its first address in the
  // mode that leaves the site at once.
  SiteStopping,
  // The run ends with this site without a stop of the user: the e-mail list is full and nothing
  // is saved, or a search run that only collects URLs has read its results.
  RunEnding,
  // The whole run is being stopped, by the user or because its folder was lost.
  RunStopping,
  // Stop-and-save: the URLs in flight went back to the queue for the extraction log.
  StoppingAndSaving,
  // The downloads were put back; nothing is fetched until the run is resumed.
  Paused,
  // Paused after the site's end was asked for: the run resumes as SiteEnding.
  PausedSiteEnding,
};

// What the window and the headless runner see of a state.
TRunPhase PhaseOf(TRunState state);

// Whether the run may move from one state to the other. Staying in a state is no move and
// always allowed, and so is going back to Idle.
bool MoveAllowed(TRunState from, TRunState to);

// Nothing new is started and what arrives is not taken: anything but Running.
inline bool StopRequested(TRunState state) { return state != TRunState::Running; }
// The site's downloads were aborted (a pause aborts them too).
bool SiteDownloadsAborted(TRunState state);
// The run goes to no further site.
bool RunStopRequested(TRunState state);
// The state the pause moves to, and the one the resume moves back to.
TRunState PausedFrom(TRunState state);
TRunState ResumedFrom(TRunState state);
// The site's end is asked for (a limit or its first address): the state that says so.
TRunState SiteEndFrom(TRunState state);

}  // namespace quarvel::crawl
