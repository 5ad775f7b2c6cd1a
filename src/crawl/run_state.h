#pragma once
// The state of a run: one value that moves only along the allowed moves, so
// that stopping the site, stopping the run, stop-and-save and the pause are
// states and never a set of flags that could disagree. The front ends see the
// coarser phase (PhaseOf).

#include "crawl/run_events.h"

namespace quarvel::crawl {

enum class TRunState {
  Idle,       // no run
  Running,    // downloading
  SiteEnding, // a limit of the site or its first address: nothing new starts,
              // what still arrives is not taken, and the site ends with its
              // last download
  SiteStopping, // the site's downloads were aborted (the user's stop of the
                // site, or the first address in the mode that stops the site at
                // once)
  RunEnding, // the run ends with this site without a stop of the user (the
             // e-mail list is full and nothing is saved; a search run that only
             // collects URLs)
  RunStopping, // the whole run is being stopped (the user, or its folder was
               // lost)
  StoppingAndSaving, // stop-and-save: the URLs in flight went back to the queue
                     // for the log
  Paused, // the downloads were put back; nothing is fetched until resumed
  PausedSiteEnding, // paused after the site's end was asked for: it resumes as
                    // SiteEnding
};

// What the window and the headless runner see of a state.
TRunPhase PhaseOf(TRunState state);

// Whether the run may move from one state to the other. Staying in a state is
// no move and always allowed.
bool MoveAllowed(TRunState from, TRunState to);

// Nothing new is started and what arrives is not taken: anything but Running.
inline bool StopRequested(TRunState state) {
  return state != TRunState::Running;
}
// The site's downloads were aborted (a pause aborts them too).
bool SiteDownloadsAborted(TRunState state);
// The run goes to no further site.
bool RunStopRequested(TRunState state);
// The state the pause moves to, and the one the resume moves back to.
TRunState PausedFrom(TRunState state);
TRunState ResumedFrom(TRunState state);
// The site's end is asked for (a limit or its first address): the state that
// says so.
TRunState SiteEndFrom(TRunState state);

} // namespace quarvel::crawl
