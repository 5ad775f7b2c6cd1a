// Pages analysed on worker threads: the findings of every page come back once, on the thread that
// runs what the workers post (here the test plays the event loop), as the analysis on the
// caller's thread gives them; a pool that goes hands nothing back afterwards.

#include "crawl/analysis_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "../ui/test_services.h"
#include "analysis/analysis_caches.h"
#include "analysis/url_routines.h"

namespace quarvel::crawl {
namespace {

// Posted tasks wait for the test's thread, as they wait for the event loop in the program.
class TLoopServices final : public ui::NullServices {
 public:
  explicit TLoopServices(unsigned workers) : workers_(workers) {}
  unsigned WorkerThreads() override { return workers_; }
  void Post(std::function<void()> task) override {
    {
      std::lock_guard lock(mutex_);
      posted_.push_back(std::move(task));
    }
    arrived_.notify_one();
  }
  // Runs posted tasks until count have run; false when the workers stop posting for long.
  bool RunPosted(std::size_t count) {
    for (std::size_t run = 0; run < count; ++run) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return !posted_.empty(); })) {
          return false;
        }
        task = std::move(posted_.front());
        posted_.pop_front();
      }
      task();
    }
    return true;
  }
  std::size_t Waiting() {
    std::lock_guard lock(mutex_);
    return posted_.size();
  }

 private:
  unsigned workers_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> posted_;
};

// The one site of the pages, shared by all their jobs as a run shares it.
std::shared_ptr<const analysis::TSiteContext> Site() {
  static const auto site = [] {
    auto settings = std::make_shared<state::ExtractionSettings>();
    settings->ExtractEmail = true;
    auto context = std::make_shared<analysis::TSiteContext>(
        settings, analysis::SiteFoldersOf("http://site.test/"));
    context->OnStartSource = true;
    return std::shared_ptr<const analysis::TSiteContext>(context);
  }();
  return site;
}

// A page of a site with links shared with the other pages (the analysis remembers those per
// worker) and an address of its own.
TPageJob Page(int n) {
  TPageJob job;
  job.Site = Site();
  job.Url = "http://site.test/d" + std::to_string(n % 3) + "/p" + std::to_string(n) + ".htm";
  job.Bytes = "<html><head><title>P" + std::to_string(n) + "</title></head><body>" +
              "<a href=\"/index.htm\">home</a> <a href=\"../d1/list.htm\">list</a> " +
              "<a href=\"p" + std::to_string(n + 1) + ".htm\">next</a> " +
              "<a href=\"mailto:staff" + std::to_string(n) + "@site.test\">mail</a> " +
              "write to office" + std::to_string(n) + "@site.test</body></html>";
  job.ExtractEmail = true;
  return job;
}

// The findings in order, one line each.
std::string Lines(const analysis::TPageFindings& findings) {
  std::string text = findings.Title + "\n";
  analysis::ForEachFinding(findings.Items, [&](const analysis::TFinding& finding) {
    if (const auto* link = std::get_if<analysis::TSiteLink>(&finding)) {
      text += "link " + link->Url + " " + link->LocalName + "\n";
    } else if (const auto* address = std::get_if<analysis::TAddress>(&finding)) {
      text += "email " + address->Address + "\n";
    } else {
      text += "other\n";
    }
  });
  return text;
}

TEST(AnalysisPool, EveryPageComesBackOnceOnTheLoopWithTheFindingsOfTheCallersThread) {
  constexpr int pages = 60;
  TLoopServices services(4);
  TAnalysisPool pool(services);
  pool.SetWorkers(4);
  std::map<std::string, std::string> expected;
  analysis::TAnalysisCaches caches;
  for (int n = 0; n < pages; ++n) {
    TPageJob job = Page(n);
    expected[job.Url] = Lines(AnalyseJob(job, caches));
  }

  std::map<std::string, std::string> got;
  std::map<std::string, int> calls;
  const auto loop = std::this_thread::get_id();
  bool onLoop = true;
  for (int n = 0; n < pages; ++n) {
    pool.Submit(Page(n), [&](TPageJob job, analysis::TPageFindings findings) {
      onLoop = onLoop && std::this_thread::get_id() == loop;
      calls[job.Url] += 1;
      got[job.Url] = Lines(findings);
      EXPECT_FALSE(job.Bytes.empty()) << "the page comes back with its findings";
    });
  }
  ASSERT_TRUE(services.RunPosted(pages));
  EXPECT_TRUE(onLoop);
  EXPECT_EQ(got, expected);
  for (const auto& [url, count] : calls) EXPECT_EQ(count, 1) << url;
  EXPECT_EQ(services.Waiting(), 0u);
}

TEST(AnalysisPool, WithoutWorkersAPageIsAnalysedAtOnce) {
  TLoopServices services(0);
  TAnalysisPool pool(services);
  pool.SetWorkers(0);
  std::string got;
  pool.Submit(Page(7), [&](TPageJob, analysis::TPageFindings findings) { got = Lines(findings); });
  analysis::TAnalysisCaches caches;
  EXPECT_EQ(got, Lines(AnalyseJob(Page(7), caches)));
  EXPECT_EQ(services.Waiting(), 0u);
}

TEST(AnalysisPool, APoolThatGoesHandsNothingBackAfterwards) {
  TLoopServices services(2);
  int handedBack = 0;
  {
    TAnalysisPool pool(services);
    pool.SetWorkers(2);
    for (int n = 0; n < 20; ++n) {
      pool.Submit(Page(n), [&](TPageJob, analysis::TPageFindings) { ++handedBack; });
    }
  }  // waits for the analyses under way
  ASSERT_TRUE(services.RunPosted(services.Waiting()));
  EXPECT_EQ(handedBack, 0);
}

}  // namespace
}  // namespace quarvel::crawl
