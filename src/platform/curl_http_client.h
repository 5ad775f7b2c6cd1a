#pragma once
// The crawl's HTTP client on libcurl: one easy handle per client on the program's one multi
// handle (CurlMulti), all on the Qt event loop of the thread that creates it.
//
// What the engine sees:
//  * Events, each from the event loop and never nested for one client: OnHeaderBegin for the
//    final response (responses of followed redirects and 1xx answers are not reported), then
//    OnHeaderData for every line of its head - the status line first, without CR LF -, then
//    OnDocBegin just before the first body block (also for an empty body of a complete
//    response), OnDocData per block after the block was written to RcvdStream, OnDocEnd when
//    the body ended (also when the connection broke in the middle of it), and OnRequestDone
//    exactly once per GetASync().
//  * OnRequestDone's errorCode is the libcurl result: 0 when a response arrived completely,
//    whatever its HTTP status (StatusCode() tells); CURLE_ABORTED_BY_CALLBACK after Abort().
//  * After Abort() no further event comes but OnRequestDone.
//  * Abort() before GetASync() or after OnRequestDone does nothing. GetASync() while a request
//    runs does nothing; after OnRequestDone (also inside it) it starts the next request.
//  * An exception that escapes a handler is reported on stderr and swallowed here: it cannot
//    cross the event loop.

#include <curl/curl.h>

#include <deque>
#include <memory>
#include <string>

#include "state/http_cli.h"

namespace quarvel::platform {

class CurlMulti;

struct TCurlOptions {
  long ConnectTimeoutMs = 30000;
  // A transfer slower than one byte a second over this many seconds ends with a time-out
  // (libcurl's speed check averages, so a stall after a burst ends a few seconds later); 0 leaves
  // idle downloads to the client's TimeOut and the engine's request-status check.
  long IdleTimeoutSeconds = 0;
  long MaxRedirects = 10;
  // The user agent when the client's Agent is empty.
  std::string DefaultAgent = "Mozilla/4.0 (compatible; Quarvel)";
};

class CurlHttpClient final : public state::THttpCli {
 public:
  explicit CurlHttpClient(TCurlOptions options = {});
  ~CurlHttpClient() override;

  void GetASync() override;
  void Abort() override;
  std::string ContentType() const override { return contentType_; }
  std::int64_t RcvdCount() const override { return rcvdCount_; }
  std::string LastResponseLine() const override { return lastLine_; }
  int StatusCode() const override { return statusCode_; }
  std::string EffectiveURL() const override {
    return effectiveUrl_.empty() ? RequestUrl() : effectiveUrl_;
  }
  std::string TlsFailure() const override { return tlsFailure_; }

  // Driver side (CurlMulti).
  void TransferDone(CURLcode result);
  void DeliverEvents();
  bool InHandler() const { return inHandler_; }

 private:
  enum class TState { Idle, Active, Finishing, Done };
  enum class TKind { HeaderBegin, HeaderData, DocBegin, DocData, DocEnd, RequestDone };
  struct TEvent {
    TKind Kind;
    std::string Data;  // header line or body block
    int Code = 0;      // status (HeaderBegin) or result (RequestDone)
  };

  static size_t HeaderCallback(char* data, size_t size, size_t count, void* self);
  static size_t WriteCallback(char* data, size_t size, size_t count, void* self);
  std::string RequestUrl() const;
  void SetOptions();
  void SetTimeOuts();
  void HeaderLine(std::string line);
  void EndOfHead();
  void ReportHead();
  void Queue(TEvent event);
  void Fire(const TEvent& event);
  void ResumeWhenDrained();

  TCurlOptions options_;
  std::shared_ptr<CurlMulti> multi_;
  CURL* easy_ = nullptr;
  TState state_ = TState::Idle;
  bool inMulti_ = false;
  bool inHandler_ = false;
  bool paused_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // What libcurl reported and the program has not seen yet.
  std::deque<TEvent> events_;
  std::size_t queuedBodyBytes_ = 0;
  // The head of the response libcurl is reading; held back until it is known to be final.
  std::deque<std::string> head_;
  int headStatus_ = 0;
  bool headComplete_ = false;
  bool headReported_ = false;
  bool docBegun_ = false;

  // What the program has seen.
  std::string contentType_;
  std::string lastLine_;
  int statusCode_ = 0;
  std::int64_t rcvdCount_ = 0;
  std::string requestUrl_;
  std::string effectiveUrl_;
  std::string tlsFailure_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

// Makes the engine's clients; all of them share one multi handle.
class CurlHttpClientFactory final : public state::THttpCliFactory {
 public:
  explicit CurlHttpClientFactory(TCurlOptions options = {});
  ~CurlHttpClientFactory() override;
  std::unique_ptr<state::THttpCli> Create() override;

 private:
  TCurlOptions options_;
  std::shared_ptr<CurlMulti> multi_;
};

}  // namespace quarvel::platform
