#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for the integration tests: it serves a fixture site from a
// folder and a set of misbehaving endpoints, and records every request it receives.
//
//   quarvel::testing::TestServer server(TestServer::SiteFolder("basic"));
//   client.URL = server.Url("/index.html");
//
// Files of the site folder are served under "/" ("/" itself is "/index.html") with a content
// type from their extension; a missing file is a 404 page. Nothing is compressed but /gzip.
// Fixed endpoints (they win over files of the same name):
//   /slow?chunks=N&ms=M     N blocks of 100 bytes "s", one every M ms (defaults 20 and 50),
//                           announced with Content-Length
//   /hang                   reads the request and never answers (until Release() or the end)
//   /stall                  sends the headers (Content-Length 100000) and StallBytes bytes, then
//                           waits without sending more (until Release() or the end)
//   /huge?mb=N              N MiB (default 10) of HugeByte(i) with Content-Length
//   /reset                  on ResetUrl()'s own port: announces 100000 bytes, sends ResetBytes
//                           of them and resets the connection (RST)
//   /truncated              announces 100000 bytes, sends ResetBytes and closes normally (FIN)
//   /redirect/N             302 to /redirect/N-1; /redirect/0 answers "arrived" (text/html)
//   /loop                   302 to /loop forever
//   /redirect-to?url=U      302 to U (any host, for credential tests)
//   /type?ct=T&body=B       200 with Content-Type T and body B (default "body")
//   /status/N               status N with a small HTML body
//   /empty                  200 text/html with an empty body
//   /auth                   basic authentication (AuthUser / AuthPassword): 401 with a
//                           WWW-Authenticate challenge unless they are right, then "welcome"
//   /gzip                   GzipText() gzip-compressed (Content-Encoding: gzip) as text/html
//   /headers                the request's header lines, "Name: value\n" each, as text/plain
//   /together?n=N           waits until N requests are inside /together at once, then every one
//                           answers "together"; after 20 s without reaching N it answers "alone"
//   /drip?bytes=N&ms=M      announces N bytes (default 200) and sends them one at a time, one
//                           every M ms (default 1000), until the client hangs up; DripsSent()
//                           tells how many bytes each drip got out
// As a proxy: a request for an absolute URL ("GET http://shop.com/x.html") is answered from the
// folder ServeHost gave its host (port ignored), or with a 404 page; it is recorded with the
// URL's path as Path and its Host header as Host. So tests can crawl real host names. A host
// given to ServeHostPages answers every such request with the HTML page its function builds
// from the request (a search engine's result page for the query, say).
// RefusedUrl() points at a port that refuses connections; DnsFailureUrl() at a name the
// resolver rejects locally, without asking any name server.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::testing {

struct TRecordedRequest {
  std::string Method;
  std::string Path;     // without the query
  std::string Target;   // path and query as sent
  std::string Host;     // the Host header
  std::string Version;  // "HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> Headers;
  // When the request arrived.
  std::chrono::steady_clock::time_point Time;
  // The value of a header (case-blind name), empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

// The certificate (PEM, with its chain) and key a server speaks TLS with.
struct TTlsFiles {
  std::string Certificate;
  std::string Key;
};

class TestServer {
 public:
  static constexpr const char* AuthUser = "spider";
  static constexpr const char* AuthPassword = "s3cret";
  static constexpr std::size_t StallBytes = 1000;
  static constexpr std::size_t ResetBytes = 5000;

  // Serves siteFolder under "/" (no files when empty). Starts listening before it returns.
  explicit TestServer(std::string siteFolder = {});
  // The same over TLS: Url() gives "https://127.0.0.1:<port>" + path.
  TestServer(std::string siteFolder, const TTlsFiles& tls);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // tests/data/sites/<name> of the source tree.
  static std::string SiteFolder(std::string_view name);
  // The byte at offset i of a /huge body.
  static char HugeByte(std::size_t i) { return static_cast<char>('a' + i % 26); }
  // The text /gzip sends compressed.
  static std::string GzipText();
  // The Authorization header a client sends for these credentials ("Basic ...").
  static std::string BasicAuthorization(std::string_view user, std::string_view password);

  int Port() const;
  // "http://127.0.0.1:<port>" + path ("https://" for a TLS server).
  std::string Url(std::string_view path) const;
  // The same server under another host name ("localhost"), for cross-host redirects.
  std::string UrlOnHost(std::string_view host, std::string_view path) const;
  std::string ResetUrl() const;
  std::string RefusedUrl() const;
  static std::string DnsFailureUrl();

  // Ends every /hang and /stall that is waiting (they close without a complete answer).
  void Release();

  // Serves folder for requests to host through this server as a proxy.
  void ServeHost(const std::string& host, const std::string& folder);
  // Answers every request to host through this server as a proxy with page(request) as
  // text/html; page runs on a server thread.
  void ServeHostPages(const std::string& host,
                      std::function<std::string(const TRecordedRequest&)> page);
  // Runs action (on a server thread) each time path is requested, before it is answered.
  void OnRequest(const std::string& path, std::function<void()> action);
  // Bytes each finished /drip sent before its client hung up or it ended, in finishing order.
  std::vector<std::size_t> DripsSent() const;

  std::vector<TRecordedRequest> Requests() const;
  // Requests whose path is path, in arrival order.
  std::vector<TRecordedRequest> RequestsTo(std::string_view path) const;
  // The largest number of requests the server was handling at the same time.
  int MaxConcurrent() const;
  // Distinct client connections (remote ports) the requests came over: shows connection reuse.
  int ConnectionsUsed() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace quarvel::testing
