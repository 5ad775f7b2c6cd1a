#pragma once
// A scripted HTTP client for the engine's unit tests: every request is answered from a table
// the test fills (or fails), and its events are delivered only when the test pumps them, one at
// a time and in the client contract's order. No network and no event loop.

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/http_cli.h"

namespace quarvel::crawl::testing {

class TScriptedHttp final : public state::THttpCliFactory {
 public:
  TScriptedHttp();
  ~TScriptedHttp() override;

  // The answer for url: an HTML page (or any type) that arrives whole.
  void Serve(const std::string& url, std::string body, std::string contentType = "text/html");
  // Every other URL fails without an answer (a refused connection).

  std::unique_ptr<state::THttpCli> Create() override;

  // Delivers one event of the oldest client that has one; false when none has.
  bool DeliverOne();
  // Delivers events until no client has one left (at most limit events).
  void RunUntilIdle(std::size_t limit = 1000000);
  // Delivers events until count more requests are done.
  void FinishRequests(std::size_t count);

  // Every URL requested, in request order; those the client was told to fetch over TLS.
  const std::vector<std::string>& Requested() const { return requested_; }
  const std::vector<std::string>& RequestedOverTls() const { return overTls_; }
  std::size_t Active() const;

  class TClient;

 private:
  friend class TClient;
  struct TAnswer {
    std::string Body;
    std::string ContentType;
  };
  std::map<std::string, TAnswer> answers_;
  std::vector<TClient*> clients_;
  std::vector<std::string> requested_;
  std::vector<std::string> overTls_;
  std::size_t done_ = 0;
};

}  // namespace quarvel::crawl::testing
