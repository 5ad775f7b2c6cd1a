#pragma once
// A small download loop in the manner of the crawl's request cycle, for tests and benchmarks of
// HTTP clients: keeps up to slotCount downloads running, releases each client inside its own
// OnRequestDone and starts the next URL from there.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/http_cli.h"

namespace quarvel::testing {

class TFetchPool {
 public:
  struct TResult {
    int Done = 0;  // OnRequestDone calls: exactly 1 when the client keeps its contract
    int Code = -1;
    int Status = 0;
    std::int64_t Bytes = 0;
    std::string Body;
  };

  TFetchPool(state::THttpCliFactory& factory, std::vector<std::string> urls, std::size_t slotCount);

  // Fills the free slots; the event loop does the rest.
  void Run();
  bool Finished() const { return finished_ == urls_.size(); }
  std::size_t Active() const { return active_.size(); }
  std::size_t MaxActive() const { return maxActive_; }
  const std::vector<std::string>& Urls() const { return urls_; }
  const std::map<std::size_t, TResult>& Results() const { return results_; }
  // What is finished and what still runs, for failure messages.
  std::string Report() const;

 private:
  void StartNext();
  void Release(state::THttpCli& client);

  state::THttpCliFactory& factory_;
  std::vector<std::string> urls_;
  std::size_t slots_;
  std::size_t next_ = 0;
  std::size_t finished_ = 0;
  std::size_t maxActive_ = 0;
  std::vector<std::unique_ptr<state::THttpCli>> active_;
  std::map<std::size_t, TResult> results_;
};

}  // namespace quarvel::testing
