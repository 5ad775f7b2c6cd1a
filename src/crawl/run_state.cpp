#include "crawl/run_state.h"

namespace quarvel::crawl {

namespace {

using S = TRunState;

constexpr unsigned Bit(S state) { return 1U << static_cast<unsigned>(state); }

template <typename... T>
constexpr unsigned Set(T... states) {
  return (0U | ... | Bit(states));
}

// The moves besides staying and going back to Idle.
unsigned MovesFrom(S from) {
  switch (from) {
    case S::Idle:
      return Set(S::ReadingUrlFile, S::Running);
    case S::ReadingUrlFile:
      return Set(S::UrlFileCut);
    case S::UrlFileCut:
      return Set();
    case S::Running:
      return Set(S::SiteEnding, S::SiteStopping, S::RunEnding, S::RunStopping,
                 S::StoppingAndSaving, S::Paused);
    case S::SiteEnding:
      return Set(S::Running, S::SiteStopping, S::RunEnding, S::RunStopping, S::StoppingAndSaving,
                 S::PausedSiteEnding);
    case S::SiteStopping:
      return Set(S::Running, S::RunEnding, S::RunStopping, S::StoppingAndSaving, S::Paused);
    case S::RunEnding:
      return Set(S::RunStopping, S::StoppingAndSaving, S::Paused);
    case S::RunStopping:
    case S::StoppingAndSaving:
      return Set();
    case S::Paused:
      return Set(S::Running, S::PausedSiteEnding, S::RunStopping, S::StoppingAndSaving);
    case S::PausedSiteEnding:
      return Set(S::SiteEnding, S::RunStopping, S::StoppingAndSaving);
  }
  return Set();
}

}  // namespace

TRunPhase PhaseOf(TRunState state) {
  switch (state) {
    case S::Idle:
    case S::ReadingUrlFile:
    case S::UrlFileCut:
      return TRunPhase::Idle;
    case S::Running:
    case S::SiteEnding:
    case S::SiteStopping:
    case S::RunEnding:
      return TRunPhase::Running;
    case S::Paused:
    case S::PausedSiteEnding:
      return TRunPhase::Paused;
    case S::RunStopping:
    case S::StoppingAndSaving:
      return TRunPhase::Stopping;
  }
  return TRunPhase::Idle;
}

bool MoveAllowed(TRunState from, TRunState to) {
  if (from == to || to == S::Idle) return true;
  return (MovesFrom(from) & Bit(to)) != 0;
}

bool SiteDownloadsAborted(TRunState state) {
  return state == S::SiteStopping || state == S::RunStopping || state == S::StoppingAndSaving ||
         state == S::Paused || state == S::PausedSiteEnding;
}

bool RunStopRequested(TRunState state) {
  return state == S::RunEnding || state == S::RunStopping || state == S::StoppingAndSaving ||
         state == S::Paused || state == S::PausedSiteEnding;
}

TRunState PausedFrom(TRunState state) {
  return state == S::SiteEnding ? S::PausedSiteEnding : S::Paused;
}

TRunState ResumedFrom(TRunState state) {
  return state == S::PausedSiteEnding ? S::SiteEnding : S::Running;
}

TRunState SiteEndFrom(TRunState state) {
  return state == S::Paused ? S::PausedSiteEnding : S::SiteEnding;
}

}  // namespace quarvel::crawl
