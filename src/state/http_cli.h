#pragma once
// The asynchronous HTTP client the crawl makes every download with, one instance per download.
//
// Contract:
//  * Set URL, credentials, proxy and Agent before GetASync(); GetASync() returns at once.
//  * Events arrive from the event loop, one at a time, never from inside GetASync() or Abort():
//    OnHeaderBegin once per response (the final one: followed redirects are not reported),
//    OnHeaderData once per header line, OnDocBegin (the handler assigns RcvdStream), OnDocData
//    per block after it was written to RcvdStream, OnDocEnd, and OnRequestDone exactly once
//    per request - after success, HTTP errors, connection failures, time-outs and Abort() alike.
//  * Abort() is allowed in any state (before the start, mid-body, after done; after done it
//    does nothing). Its OnRequestDone comes later from the event loop.
//  * Redirects are followed up to a limit, compressed bodies are decoded, server credentials go
//    only to the host of URL and are never forwarded across a redirect to another host.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace quarvel::state {

// A run makes at most this many downloads at once.
inline constexpr int MaxThreadsLimit = 25;

class THttpCli;

using THttpEvent = std::function<void(THttpCli& sender)>;
using THttpDataEvent = std::function<void(THttpCli& sender, const char* data, std::size_t length)>;
// Request type (always the GET here) and the client's error code: 0 when a response arrived
// completely, whatever its HTTP status (StatusCode() tells that); non-zero for connection and
// name failures, time-outs, a broken transfer and Abort().
using THttpDoneEvent = std::function<void(THttpCli& sender, int requestType, int errorCode)>;

class THttpCli {
 public:
  virtual ~THttpCli() = default;

  std::string URL;
  std::string Username;
  std::string Password;
  std::string Proxy;  // empty: direct connection
  std::string ProxyPort;
  std::string ProxyUsername;
  std::string ProxyPassword;
  std::string Agent;  // empty: the client's own default
  // URL is "http://..." of a host that is fetched over TLS: the request goes to "https://...".
  bool Tls = false;
  // The certificates a TLS server's must chain to (a PEM file); empty: the system's store.
  std::string CertificateFile;
  // Seconds: the connection must be made within them, and a transfer that stays below 1 KB/s
  // for as long ends as timed out. 0: the client's own defaults only.
  int TimeOut = 0;

  // The stream the body is written into; assigned by the OnDocBegin handler, released by the
  // program in OnDocEnd / OnRequestDone. The client writes nothing while it is null.
  std::ostream* RcvdStream = nullptr;
  // Time of the last activity (creation, header line, document start, document data), set by
  // the program with its own clock; the client never touches it.
  std::chrono::steady_clock::time_point LastActivity{};
  // Set by the request-status check once it has aborted this download.
  bool AbortedByTimeout = false;

  THttpEvent OnHeaderBegin;
  THttpEvent OnHeaderData;
  THttpEvent OnDocBegin;
  THttpDataEvent OnDocData;
  THttpEvent OnDocEnd;
  THttpDoneEvent OnRequestDone;

  // Starts the GET and returns at once.
  virtual void GetASync() = 0;
  virtual void Abort() = 0;

  // The response's content type ("text/html; charset=..."), empty before the headers.
  virtual std::string ContentType() const = 0;
  // Document bytes received so far (after decoding).
  virtual std::int64_t RcvdCount() const = 0;
  // The last header line delivered, without CR LF (for OnHeaderData handlers); the status line
  // ("HTTP/1.1 200 OK") is the first one.
  virtual std::string LastResponseLine() const = 0;
  // The HTTP status of the final response, 0 before any.
  virtual int StatusCode() const = 0;
  // The URL the request ended at after its redirects (as requested before the end).
  virtual std::string EffectiveURL() const { return URL; }
  // Why the TLS connection was refused (the server's certificate did not verify, the handshake
  // failed); empty when it was not.
  virtual std::string TlsFailure() const { return {}; }
};

// Creates one client per download.
class THttpCliFactory {
 public:
  virtual ~THttpCliFactory() = default;
  virtual std::unique_ptr<THttpCli> Create() = 0;
};

}  // namespace quarvel::state
