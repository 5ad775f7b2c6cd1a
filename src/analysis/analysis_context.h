#pragma once
// The two things every analysis routine works on: the crawl state of the run (read and changed
// in place) and the sink through which the main window is told what to show.

#include "analysis/analysis_sink.h"
#include "state/crawl_state.h"

namespace quarvel::analysis {

struct TAnalysisContext {
  state::CrawlState& State;
  TAnalysisSink& Sink;
};

}  // namespace quarvel::analysis
