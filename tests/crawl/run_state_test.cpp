// The run's state: which moves it allows and refuses, and what the front ends see of it.

#include "crawl/run_state.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quarvel::crawl {
namespace {

using S = TRunState;

const std::vector<S> AllStates = {S::Idle,         S::ReadingUrlFile, S::UrlFileCut,
                                  S::Running,      S::SiteEnding,     S::SiteStopping,
                                  S::RunEnding,    S::RunStopping,    S::StoppingAndSaving,
                                  S::Paused,       S::PausedSiteEnding};

// Each state with the moves it allows besides staying and ending the run (Idle); every other
// move is refused.
TEST(RunState, AllowsExactlyTheMovesOfTheTable) {
  const std::vector<std::pair<S, std::vector<S>>> table = {
      {S::Idle, {S::ReadingUrlFile, S::Running}},
      {S::ReadingUrlFile, {S::UrlFileCut}},
      {S::UrlFileCut, {}},
      {S::Running,
       {S::SiteEnding, S::SiteStopping, S::RunEnding, S::RunStopping, S::StoppingAndSaving,
        S::Paused}},
      {S::SiteEnding,
       {S::Running, S::SiteStopping, S::RunEnding, S::RunStopping, S::StoppingAndSaving,
        S::PausedSiteEnding}},
      {S::SiteStopping,
       {S::Running, S::RunEnding, S::RunStopping, S::StoppingAndSaving, S::Paused}},
      {S::RunEnding, {S::RunStopping, S::StoppingAndSaving, S::Paused}},
      {S::RunStopping, {}},
      {S::StoppingAndSaving, {}},
      {S::Paused, {S::Running, S::PausedSiteEnding, S::RunStopping, S::StoppingAndSaving}},
      {S::PausedSiteEnding, {S::SiteEnding, S::RunStopping, S::StoppingAndSaving}},
  };
  ASSERT_EQ(table.size(), AllStates.size());
  for (const auto& [from, moves] : table) {
    for (S to : AllStates) {
      bool allowed = to == from || to == S::Idle;
      for (S listed : moves) allowed = allowed || listed == to;
      EXPECT_EQ(MoveAllowed(from, to), allowed)
          << static_cast<int>(from) << " -> " << static_cast<int>(to);
    }
  }
}

TEST(RunState, FrontEndsSeeFourPhases) {
  const std::vector<std::pair<S, TRunPhase>> table = {
      {S::Idle, TRunPhase::Idle},
      {S::ReadingUrlFile, TRunPhase::Idle},
      {S::UrlFileCut, TRunPhase::Idle},
      {S::Running, TRunPhase::Running},
      {S::SiteEnding, TRunPhase::Running},
      {S::SiteStopping, TRunPhase::Running},
      {S::RunEnding, TRunPhase::Running},
      {S::RunStopping, TRunPhase::Stopping},
      {S::StoppingAndSaving, TRunPhase::Stopping},
      {S::Paused, TRunPhase::Paused},
      {S::PausedSiteEnding, TRunPhase::Paused},
  };
  ASSERT_EQ(table.size(), AllStates.size());
  for (const auto& [state, phase] : table) {
    EXPECT_EQ(PhaseOf(state), phase) << static_cast<int>(state);
  }
}

// What the engine asks of a state: whether anything new is taken, whether the site's downloads
// were aborted, whether the run goes on to a further site.
TEST(RunState, SaysWhatIsStopped) {
  struct TRow {
    S State;
    bool Stop, Aborted, RunStop;
  };
  const std::vector<TRow> table = {
      {S::Idle, true, false, false},
      {S::ReadingUrlFile, true, false, false},
      {S::UrlFileCut, true, false, false},
      {S::Running, false, false, false},
      {S::SiteEnding, true, false, false},
      {S::SiteStopping, true, true, false},
      {S::RunEnding, true, false, true},
      {S::RunStopping, true, true, true},
      {S::StoppingAndSaving, true, true, true},
      {S::Paused, true, true, true},
      {S::PausedSiteEnding, true, true, true},
  };
  ASSERT_EQ(table.size(), AllStates.size());
  for (const TRow& row : table) {
    EXPECT_EQ(StopRequested(row.State), row.Stop) << static_cast<int>(row.State);
    EXPECT_EQ(SiteDownloadsAborted(row.State), row.Aborted) << static_cast<int>(row.State);
    EXPECT_EQ(RunStopRequested(row.State), row.RunStop) << static_cast<int>(row.State);
  }
}

// A site whose end was asked for before the pause is still ending when the run resumes; a site
// being stopped by the user resumes running, as a paused run always did. Every pause and resume
// is an allowed move.
TEST(RunState, ThePauseRemembersOnlyTheSitesEnd) {
  EXPECT_EQ(PausedFrom(S::Running), S::Paused);
  EXPECT_EQ(PausedFrom(S::SiteStopping), S::Paused);
  EXPECT_EQ(PausedFrom(S::RunEnding), S::Paused);
  EXPECT_EQ(PausedFrom(S::SiteEnding), S::PausedSiteEnding);
  EXPECT_EQ(ResumedFrom(S::Paused), S::Running);
  EXPECT_EQ(ResumedFrom(S::PausedSiteEnding), S::SiteEnding);
  EXPECT_EQ(SiteEndFrom(S::Running), S::SiteEnding);
  EXPECT_EQ(SiteEndFrom(S::Paused), S::PausedSiteEnding);
  for (S from : AllStates) {
    if (PhaseOf(from) == TRunPhase::Running) EXPECT_TRUE(MoveAllowed(from, PausedFrom(from)));
    if (PhaseOf(from) == TRunPhase::Paused) EXPECT_TRUE(MoveAllowed(from, ResumedFrom(from)));
  }
}

}  // namespace
}  // namespace quarvel::crawl
