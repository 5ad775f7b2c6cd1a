#pragma once
// The page analysis and the data-file writer report to the main window through this sink:
// counters, the e-mail log, e-mail rows, the display-limit warning, "stop this site" and the
// URL-log lines of the writer.

#include <functional>

#include "analysis/analysis_sink.h"
#include "crawl/crawl_engine.h"
#include "output/data_files.h"

namespace quarvel::crawl {

class TMainWindowSink final : public analysis::TAnalysisSink, public output::TDataFileSink {
 public:
  TMainWindowSink(ui::Services& services, const state::CrawlState& state, const TCrawlView& view,
                  const TMainWindowSteps& steps, std::function<void()> stopSiteNow);

  void ShowCounter(analysis::TShownCounter counter) override;
  std::size_t Memo2LineCount() override;
  void ClearMemo2() override;
  void AddMemo2Line(const std::string& line) override;
  void AddEmailRow(const std::string& address, const std::string& pageUrl,
                   const std::string& title) override;
  bool DisplayDataInListPanel() override;
  bool AutoSaveData() override;
  void ShowWarning(const std::string& caption, const std::string& text) override;
  void StopSiteNow() override;
  void PushWaitCursor() override;
  void PopWaitCursor() override;
  void ProcessMessages() override;
  std::uint32_t TickCount() override;
  void AddUrlLogLine(const std::string& line) override;

 private:
  ui::Services& services_;
  const state::CrawlState& state_;
  const TCrawlView& view_;
  const TMainWindowSteps& steps_;
  std::function<void()> stopSiteNow_;
};

}  // namespace quarvel::crawl
