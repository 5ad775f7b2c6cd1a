#pragma once
// The main window shows a run: the engine's events become the texts of its status fields, the
// lines of its logs, the rows of its lists and the states of its controls. The URL log and the
// hidden e-mail log keep about a hundred lines each: they are emptied before a line is added
// once they hold more.

#include <cstddef>
#include <vector>

#include "crawl/crawl_engine.h"

namespace quarvel::app {

class TMainForm;

inline constexpr std::size_t LogMaxLines = 100;

class TRunDisplay {
 public:
  TRunDisplay(TMainForm& main, crawl::TCrawlEngine& engine);
  ~TRunDisplay();
  TRunDisplay(const TRunDisplay&) = delete;
  TRunDisplay& operator=(const TRunDisplay&) = delete;

 private:
  void ShowValue(crawl::TShownValue value, const std::string& text);
  void ShowLoading(const crawl::TLoadingStrip& strip);
  void FollowMenuChecks();

  TMainForm& main_;
  crawl::TCrawlEngine& engine_;
  std::vector<std::function<void()>> disconnect_;
};

}  // namespace quarvel::app
