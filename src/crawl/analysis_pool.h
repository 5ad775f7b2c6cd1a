#pragma once
// Pages analysed away from the event loop. A few worker threads run the pure page analysis; the
// findings of each page come back to the event loop through the services, in the order the
// analyses end. Without threads (the services offer none) a page is analysed at once. Each worker
// owns the caches it analyses with; a job holds shared, unchanging values only.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/findings.h"
#include "analysis/site_context.h"
#include "ui/services.h"

namespace quarvel::analysis {
struct TAnalysisCaches;
}  // namespace quarvel::analysis

namespace quarvel::crawl {

// A run analyses its pages on at most this many threads (fewer where the machine has fewer cores
// or the run fewer downloads). The one event-loop thread makes every download and applies every
// page's findings, and it keeps no more analyses than this busy: with more, each worker only adds
// its own memory (about 2 MB) and the hand-overs get dearer. On a crawl of the kernel
// documentation at 20 downloads, 3 or 4 workers were the fastest, 15 a third slower.
inline constexpr unsigned MaxAnalysisWorkers = 4;

// A page and everything its analysis reads, owned by the job or shared unchanged with it, so that
// the run may go on meanwhile.
struct TPageJob {
  std::shared_ptr<const analysis::TSiteContext> Site;
  std::string Url;
  std::string Bytes;
  // The response's Content-Type header.
  std::string ContentType;
  bool ExtractEmail = false;
  // The page is a contact query's result page: only its results on the queried host count.
  bool ContactResults = false;
};

analysis::TPageFindings AnalyseJob(const TPageJob& job, analysis::TAnalysisCaches& caches);

class TAnalysisPool {
 public:
  using TDone = std::function<void(TPageJob job, analysis::TPageFindings findings)>;

  explicit TAnalysisPool(ui::Services& services);
  // Waits for the analyses under way; findings that have not been handed back are dropped.
  ~TAnalysisPool();
  TAnalysisPool(const TAnalysisPool&) = delete;
  TAnalysisPool& operator=(const TAnalysisPool&) = delete;

  // At most this many pages at once from now on (0: each at once, on the caller's thread).
  // Call it while no page is being analysed.
  void SetWorkers(unsigned count);
  void Submit(TPageJob job, TDone done);

 private:
  struct TTask {
    TPageJob Job;
    TDone Done;
  };
  void Work(unsigned workers);
  void StopWorkers();

  ui::Services& services_;
  // The caches of the analyses run at once on the caller's thread.
  std::unique_ptr<analysis::TAnalysisCaches> callerCaches_;
  // Set to false when the pool goes: findings posted back afterwards are not handed on.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TTask> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace quarvel::crawl
