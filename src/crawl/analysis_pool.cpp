#include "crawl/analysis_pool.h"

#include "analysis/analysis_caches.h"
#include "analysis/page_analysis.h"
#include "analysis/result_pages.h"

namespace quarvel::crawl {

analysis::TPageFindings AnalyseJob(const TPageJob& job, analysis::TAnalysisCaches& caches) {
  if (job.ContactResults) {
    analysis::TPageFindings findings;
    analysis::ParseContactResults(*job.Site, job.Bytes, job.Url, findings.Items);
    return findings;
  }
  return analysis::AnalysePage(*job.Site, caches, job.Url, job.Bytes, job.ExtractEmail,
                               job.ContentType);
}

TAnalysisPool::TAnalysisPool(ui::Services& services)
    : services_(services), callerCaches_(std::make_unique<analysis::TAnalysisCaches>()) {}

TAnalysisPool::~TAnalysisPool() {
  *alive_ = false;
  StopWorkers();
}

void TAnalysisPool::SetWorkers(unsigned count) {
  if (count == workers_.size()) return;
  StopWorkers();
  stopping_ = false;
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this, count] { Work(count); });
}

void TAnalysisPool::Submit(TPageJob job, TDone done) {
  if (workers_.empty()) {
    analysis::TPageFindings findings = AnalyseJob(job, *callerCaches_);
    done(std::move(job), std::move(findings));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(TTask{std::move(job), std::move(done)});
  }
  wake_.notify_one();
}

// A worker of workers, with its share of what the caches may hold.
void TAnalysisPool::Work(unsigned workers) {
  analysis::TAnalysisCaches caches(workers);
  for (;;) {
    TTask task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    auto findings = std::make_shared<analysis::TPageFindings>(AnalyseJob(task.Job, caches));
    auto job = std::make_shared<TPageJob>(std::move(task.Job));
    services_.Post([alive = alive_, done = std::move(task.Done), job, findings] {
      if (*alive) done(std::move(*job), std::move(*findings));
    });
  }
}

void TAnalysisPool::StopWorkers() {
  {
    // Set under the lock, so that a worker between testing the condition and going to sleep cannot
    // miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

}  // namespace quarvel::crawl
