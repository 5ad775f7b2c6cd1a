#pragma once
// TRunRequest: everything a run starts from, as one value. The new-extraction dialog builds it
// when it is confirmed (CaptureRunRequest, settings/capture_settings.h), for the window and for
// quarvel-cli alike; the engine starts the run from it (TCrawlEngine::StartRun) and never reads
// the dialog.

#include <optional>
#include <string>
#include <vector>

#include "settings/engine_files.h"
#include "settings/external_site_settings.h"
#include "settings/extraction_log.h"
#include "state/extraction_settings.h"

namespace quarvel::settings {

// A run that goes on from its extraction log: the log's file and lines, its start address, and
// what the run goes on with beside the confirmed settings.
struct TReopenedLog {
  std::string LogFile;
  std::vector<std::string> Lines;
  std::string MainURL;
  TResumeValues Resume;
};

struct TRunRequest {
  // The settings snapshot; its source (SourceKind) with the start site (MainURL), the URL file
  // (URLFileName) or the keywords (Search_Keyword).
  state::ExtractionSettings Settings;
  // The run folder as the dialog names it.
  std::string RunFolder;
  // The search engines the keywords go to, and whether the keyword memo was empty.
  std::vector<TSearchEngine> Engines;
  bool KeywordsEmpty = true;
  // What the moves to external sites and the extraction log take from the dialog.
  TExternalSiteValues ExternalSites;
  TLoggedDialog Logged;
  // Set when the run reopens a log.
  std::optional<TReopenedLog> Reopened;
};

}  // namespace quarvel::settings
