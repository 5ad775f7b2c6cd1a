#include "support/test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace quarvel::testing {
namespace {

using namespace std::chrono_literals;

// Longest time a hanging endpoint holds its worker, so that a forgotten Release() cannot block
// the end of a test program for long.
constexpr auto MaxHold = 60s;
// Content-Length declared by /stall, /truncated and /reset, which send just a first piece, so the
// client knows that its body is incomplete.
constexpr std::size_t AnnouncedLength = 100000;

// A request for an absolute URL, as a client sends it to a proxy.
bool IsAbsoluteForm(const httplib::Request& req) { return req.path.starts_with("http://"); }

// The path of the request, also of one for an absolute URL.
std::string PathOf(const httplib::Request& req) {
  if (!IsAbsoluteForm(req)) return req.path;
  const std::size_t slash = req.path.find('/', 7);
  return slash == std::string::npos ? "/" : req.path.substr(slash);
}

std::string Lowered(std::string text) {
  // The unsigned char matters: tolower is undefined for the negative values that bytes from 128 up
  // have in a signed char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first, so equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

int ParamOr(const httplib::Request& req, const char* name, int fallback) {
  if (!req.has_param(name)) return fallback;
  // atoi gives 0 for text that is not a number; the callers raise such values to their own
  // minimum.
  return std::atoi(req.get_param_value(name).c_str());
}

std::string Gzip(const std::string& text) {
  z_stream zs{};
  // Window bits of 15 give the largest window, and adding 16 selects the gzip wrapper instead of
  // the zlib one.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // compressBound reckons with the zlib wrapper. The extra 64 bytes leave room for the longer gzip
  // one, so a single deflate call can finish.
  std::string out(compressBound(text.size()) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  // Checked after deflateEnd, so the stream's memory is freed on the failing path too.
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

std::string Base64(std::string_view in) {
  static constexpr char Digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Three bytes make 24 bits, read as four groups of 6: "Man" becomes "TWFu". Written as i + 2 <
  // size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(in[i]) << 16 |
                       static_cast<unsigned char>(in[i + 1]) << 8 | static_cast<unsigned char>(in[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += Digits[(v >> shift) & 63];
  }
  // One or two bytes are left over: "M" becomes "TQ==" and "Ma" becomes "TWE=". The absent bytes
  // count as zero bits.
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += Digits[(v >> 18) & 63];
    out += Digits[(v >> 12) & 63];
    out += i + 1 < in.size() ? Digits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Answers are sent as they are: a fixed-length provider keeps the server from compressing them
// on its own (only /gzip is compressed, and always).
void SetBody(httplib::Response& res, std::string text, const std::string& type) {
  // The provider runs after the handler has returned, so the text must be owned by the lambda and
  // not by the handler's stack.
  auto body = std::make_shared<std::string>(std::move(text));
  res.set_content_provider(body->size(), type.c_str(),
                           [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

// Picks the type by the end of the path, with case counting: "/a.htm" is text/html, while "/A.HTM"
// falls through to the general binary type.
const char* TypeOfFile(const std::string& path) {
  static const std::pair<const char*, const char*> Types[] = {
      {".html", "text/html"}, {".htm", "text/html"},        {".txt", "text/plain"},
      {".css", "text/css"},   {".js", "application/javascript"}, {".gif", "image/gif"},
      {".jpg", "image/jpeg"}, {".png", "image/png"},        {".xml", "text/xml"}};
  for (const auto& [ext, type] : Types)
    if (path.size() > std::strlen(ext) && path.ends_with(ext)) return type;
  return "application/octet-stream";
}

// The zeroed port lets the system choose a free one, which getsockname then reads back into port.
// With a backlog of 0 the socket is bound but does not listen.
int ListenSocket(int backlog, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      (backlog > 0 && ::listen(fd, backlog) != 0))
    throw std::runtime_error("cannot open a socket on 127.0.0.1");
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

// Gives the first header of that name. An absent header and an empty one both give an empty
// string; HasHeader tells them apart.
std::string TRecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : Headers)
    if (SameName(key, name)) return value;
  return {};
}

bool TRecordedRequest::HasHeader(std::string_view name) const {
  return std::any_of(Headers.begin(), Headers.end(),
                     [&](const auto& h) { return SameName(h.first, name); });
}

struct TestServer::TImpl {
  std::unique_ptr<httplib::Server> Http;
  bool Tls = false;
  std::thread HttpThread;
  int HttpPort = 0;

  // /reset lives on a raw socket of its own: the connection must end in an RST.
  int ResetFd = -1;
  int ResetPort = 0;
  std::thread ResetThread;
  // Bound but never listening: connecting to it is refused.
  int RefusedFd = -1;
  int RefusedPort = 0;

  // Guards the fields below except SiteFolder, which is set before the threads start and is only
  // read afterwards. Mutable so that the const lookups can lock it.
  mutable std::mutex Mutex;
  // Shared by waiters with different conditions, so it is signalled with notify_all and each
  // waiter checks its own condition again.
  std::condition_variable Wake;
  bool Released = false;
  bool Stopping = false;
  std::vector<TRecordedRequest> Log;
  // Requests on one kept-alive connection come from the same client port, so the size of this set
  // stands for the number of connections.
  std::set<int> RemotePorts;
  int InFlight = 0;
  int MaxInFlight = 0;
  // Arrivals at /together. It is not lowered again, so later requests count the earlier ones too.
  int Together = 0;
  std::string SiteFolder;
  std::map<std::string, std::string> HostFolders;  // lowered host -> folder
  std::map<std::string, std::function<std::string(const TRecordedRequest&)>> HostPages;
  std::map<std::string, std::function<void()>> Actions;  // path -> action
  // One entry for each /drip response that has ended: the bytes it managed to write.
  std::vector<std::size_t> Drips;

  static TRecordedRequest RecordOf(const httplib::Request& req) {
    TRecordedRequest r;
    r.Method = req.method;
    r.Path = PathOf(req);
    r.Target = req.target;
    r.Host = req.get_header_value("Host");
    r.Version = req.version;
    r.Time = std::chrono::steady_clock::now();
    for (const auto& [key, value] : req.headers) r.Headers.emplace_back(key, value);
    return r;
  }

  void Record(const httplib::Request& req) {
    // Built before the lock is taken, so other workers do not wait for the copying of headers.
    TRecordedRequest r = RecordOf(req);
    std::lock_guard lock(Mutex);
    Log.push_back(std::move(r));
    RemotePorts.insert(req.remote_port);
    MaxInFlight = std::max(MaxInFlight, ++InFlight);
  }

  // Called from the logger as the counterpart to the increment in Record.
  void Leave() {
    std::lock_guard lock(Mutex);
    --InFlight;
  }

  // Waits until Release() or the end of the server; false when MaxHold passed first.
  bool Hold() {
    // The mutex is free during the wait, so other requests go on while this worker is held.
    std::unique_lock lock(Mutex);
    return Wake.wait_for(lock, MaxHold, [&] { return Released || Stopping; });
  }

  void Routes();
  void ServeFile(const httplib::Request& req, httplib::Response& res) const;
  // The folder the request's files come from: a mapped host's through the proxy, else the site.
  std::string FolderFor(const httplib::Request& req) const;
  // The page function of the request's host through the proxy, if it has one.
  std::function<std::string(const TRecordedRequest&)> PagesFor(const httplib::Request& req) const;
  void RunAction(const std::string& path) const;
  void ServeResets();
};

namespace {

std::string LoweredHostOf(const httplib::Request& req) {
  // Cuts off the port and folds case, since the maps are keyed by lowered names: "A.example:8080"
  // gives "a.example".
  const std::string host = req.get_header_value("Host");
  return Lowered(host.substr(0, host.find(':')));
}

}  // namespace

// Gives an empty function for a request that did not come in proxy form or whose host has none.
// The function is copied under the lock, so the caller can run it unlocked.
std::function<std::string(const TRecordedRequest&)> TestServer::TImpl::PagesFor(
    const httplib::Request& req) const {
  if (!IsAbsoluteForm(req)) return {};
  const std::string host = LoweredHostOf(req);
  std::lock_guard lock(Mutex);
  const auto it = HostPages.find(host);
  return it == HostPages.end() ? nullptr : it->second;
}

// An empty result means that the proxied host has no folder, which ServeFile answers with 404.
std::string TestServer::TImpl::FolderFor(const httplib::Request& req) const {
  if (!IsAbsoluteForm(req)) return SiteFolder;
  const std::string host = LoweredHostOf(req);
  std::lock_guard lock(Mutex);
  const auto it = HostFolders.find(host);
  return it == HostFolders.end() ? std::string() : it->second;
}

void TestServer::TImpl::RunAction(const std::string& path) const {
  // Copied out and called after the lock is gone: an action may call methods such as Release() or
  // Requests(), which lock the same mutex, and that would deadlock here.
  std::function<void()> action;
  {
    std::lock_guard lock(Mutex);
    if (const auto it = Actions.find(path); it != Actions.end()) action = it->second;
  }
  if (action) action();
}

void TestServer::TImpl::ServeFile(const httplib::Request& req, httplib::Response& res) const {
  // A page function wins over a folder mapped to the same host.
  if (const auto page = PagesFor(req)) {
    SetBody(res, page(RecordOf(req)), "text/html");
    return;
  }
  const std::string requested = PathOf(req);
  const std::string path = requested == "/" ? "/index.html" : requested;
  const std::string folder = FolderFor(req);
  // Two dots anywhere in the path lead to 404, even inside a file name such as "a..b.html".
  const bool escapes = path.find("..") != std::string::npos;
  std::ifstream in(folder + path, std::ios::binary);
  // Without the test for an empty folder the path would be looked up from the root of the file
  // system. The directory test is needed because opening a directory for reading can succeed on
  // Linux.
  if (folder.empty() || escapes || !in || std::filesystem::is_directory(folder + path)) {
    res.status = 404;
    SetBody(res, "<html><body>not found</body></html>", "text/html");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  SetBody(res, text.str(), TypeOfFile(path));
}

void TestServer::TImpl::Routes() {
  Http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    // Recorded before the action runs, so an action that looks at Requests() finds the request
    // that set it off. The answer waits until the action returns; Unhandled then passes the
    // request on to the routes.
    Record(req);
    RunAction(PathOf(req));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  Http->set_logger([this](const httplib::Request&, const httplib::Response&) { Leave(); });

  Http->Get("/slow", [](const httplib::Request& req, httplib::Response& res) {
    // The defaults give 20 blocks of 100 bytes with 50 ms before each: 2000 bytes in about a
    // second.
    const int chunks = std::max(1, ParamOr(req, "chunks", 20));
    const int ms = std::max(0, ParamOr(req, "ms", 50));
    res.set_content_provider(
        static_cast<std::size_t>(chunks) * 100, "text/html",
        [ms](std::size_t, std::size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
          const std::string block(100, 's');
          return sink.write(block.data(), block.size());
        });
  });
  Http->Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
    // Nothing has been sent yet, so the client waits even for the status line.
    Hold();
    res.status = 503;  // never reaches a client that is still waiting: it gave up or aborted
  });
  Http->Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(AnnouncedLength, "text/html",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The first call sends the opening bytes. The next one holds the
                               // worker, then returns false, which ends the response short of its
                               // announced length.
                               if (offset == 0) {
                                 const std::string head(StallBytes, 'x');
                                 return sink.write(head.data(), head.size());
                               }
                               Hold();
                               return false;
                             });
  });
  Http->Get("/huge", [](const httplib::Request& req, httplib::Response& res) {
    // Shifting by 20 turns megabytes into bytes: mb=10 gives 10485760.
    const std::size_t total = static_cast<std::size_t>(std::max(1, ParamOr(req, "mb", 10))) << 20;
    res.set_content_provider(total, "application/octet-stream",
                             [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               // At most 64 KiB is built per call, so a huge body never sits in
                               // memory whole. Each byte depends on its offset in the body, so the
                               // content is the same however it is split into blocks.
                               std::string block(std::min<std::size_t>(length, 64 * 1024), '\0');
                               for (std::size_t i = 0; i < block.size(); ++i)
                                 block[i] = HugeByte(offset + i);
                               return sink.write(block.data(), block.size());
                             });
  });
  Http->Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(AnnouncedLength, "text/html",
                             [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The second call gives up at once, so the connection ends early
                               // without the wait that /stall has.
                               if (offset > 0) return false;
                               const std::string head(ResetBytes, 't');
                               return sink.write(head.data(), head.size());
                             });
  });
  Http->Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    // The number is the count of redirects still to follow: /redirect/2 leads to /redirect/1, then
    // /redirect/0, which answers "arrived".
    const int n = std::atoi(req.matches[1].str().c_str());
    if (n <= 0) {
      SetBody(res, "arrived", "text/html");
      return;
    }
    res.set_redirect("/redirect/" + std::to_string(n - 1));
  });
  Http->Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  Http->Get("/redirect-to", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.get_param_value("url"));
  });
  Http->Get("/type", [](const httplib::Request& req, httplib::Response& res) {
    const std::string body = req.has_param("body") ? req.get_param_value("body") : "body";
    SetBody(res, body, req.get_param_value("ct"));
  });
  Http->Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::atoi(req.matches[1].str().c_str());
    SetBody(res, "<html><body>status " + req.matches[1].str() + "</body></html>", "text/html");
  });
  Http->Get("/empty", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Type", "text/html");
  });
  Http->Get("/auth", [](const httplib::Request& req, httplib::Response& res) {
    const std::string expected = BasicAuthorization(AuthUser, AuthPassword);
    // Compares the whole header value, so a request without one is also answered with the 401
    // challenge.
    if (req.get_header_value("Authorization") != expected) {
      res.status = 401;
      res.set_header("WWW-Authenticate", "Basic realm=\"fixture\"");
      SetBody(res, "<html>who are you</html>", "text/html");
      return;
    }
    SetBody(res, "welcome", "text/html");
  });
  Http->Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    // The announced length is that of the packed bytes, not of the text.
    SetBody(res, Gzip(GzipText()), "text/html");
  });
  Http->Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
    std::string text;
    // httplib keeps headers in a multimap, so these lines need not follow the order in which the
    // client sent them.
    for (const auto& [key, value] : req.headers) text += key + ": " + value + "\n";
    SetBody(res, text, "text/plain");
  });
  Http->Get("/together", [this](const httplib::Request& req, httplib::Response& res) {
    const int wanted = std::max(1, ParamOr(req, "n", 2));
    std::unique_lock lock(Mutex);
    // With n=2 the first request waits, and the second raises the count to 2 and wakes it; both
    // answer "together". A request still short of company after 20 seconds answers "alone", which
    // shows that the client did not run them at the same time.
    ++Together;
    Wake.notify_all();
    const bool met = Wake.wait_for(lock, 20s, [&] { return Together >= wanted || Stopping; });
    SetBody(res, met && !Stopping ? "together" : "alone", "text/plain");
  });
  Http->Get("/drip", [this](const httplib::Request& req, httplib::Response& res) {
    const auto total = static_cast<std::size_t>(std::max(1, ParamOr(req, "bytes", 200)));
    const int ms = std::max(1, ParamOr(req, "ms", 1000));
    // Shared by the provider, which counts, and the closing callback, which reports after the
    // handler is long gone.
    auto sent = std::make_shared<std::size_t>(0);
    res.set_content_provider(
        total, "text/html",
        [this, ms, sent](std::size_t, std::size_t, httplib::DataSink& sink) {
          {
            // Waits on the condition instead of sleeping, so the destructor can end a drip at
            // once. Release() has no effect here. The lock ends with this block, before the write.
            std::unique_lock lock(Mutex);
            if (Wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return Stopping; }))
              return false;
          }
          // A byte counts as sent only after its write succeeded, so a client that went away stops
          // the count.
          if (!sink.is_writable() || !sink.write("d", 1)) return false;
          ++*sent;
          return true;
        },
        [this, sent](bool) {
          // Runs when the response is done with, whether complete or broken off, so aborted
          // downloads are reported too.
          std::lock_guard lock(Mutex);
          Drips.push_back(*sent);
        });
  });
  // Last: everything else comes from the site folder.
  Http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { ServeFile(req, res); });
}

// Serves one connection at a time on its own thread, outside httplib. These requests therefore
// enter the log but not the counters of concurrency and connections, and they trigger no action.
void TestServer::TImpl::ServeResets() {
  while (true) {
    {
      std::lock_guard lock(Mutex);
      if (Stopping) return;
    }
    pollfd pfd{ResetFd, POLLIN, 0};
    // The 50 ms limit brings the loop back to the Stopping test while no client connects.
    if (::poll(&pfd, 1, 50) <= 0) continue;
    // Close-on-exec keeps a program started by a test from inheriting the connection and holding
    // it open.
    const int conn = ::accept4(ResetFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    // Read the request head so that the reset hits a client that is waiting for the body.
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd cp{conn, POLLIN, 0};
      // A client that stays silent for 5 seconds ends the reading; the answer and the reset follow
      // all the same.
      if (::poll(&cp, 1, 5000) <= 0) break;
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    {
      TRecordedRequest r;
      // Filled in with fixed values, not parsed from what arrived; host and headers stay empty.
      r.Method = "GET";
      r.Path = r.Target = "/reset";
      std::lock_guard lock(Mutex);
      Log.push_back(std::move(r));
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(AnnouncedLength) + "\r\n\r\n" +
                               std::string(ResetBytes, 'r');
    (void)::send(conn, answer.data(), answer.size(), MSG_NOSIGNAL);
    // Lingering switched on with a time of 0 makes close send an RST instead of the normal end of
    // a connection.
    linger hard{1, 0};
    ::setsockopt(conn, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(conn);
  }
}

TestServer::TestServer(std::string siteFolder) : TestServer(std::move(siteFolder), TTlsFiles{}) {}

TestServer::TestServer(std::string siteFolder, const TTlsFiles& tls)
    : impl_(std::make_unique<TImpl>()) {
  TImpl& s = *impl_;
  // An empty certificate name selects plain HTTP.
  s.Tls = !tls.Certificate.empty();
  if (s.Tls) {
    s.Http = std::make_unique<httplib::SSLServer>(tls.Certificate.c_str(), tls.Key.c_str());
    if (!s.Http->is_valid()) throw std::runtime_error("cannot serve TLS with " + tls.Certificate);
  } else {
    s.Http = std::make_unique<httplib::Server>();
  }
  // Hanging endpoints hold a worker each; a small default pool would serialise the tests.
  s.Http->new_task_queue = [] { return new httplib::ThreadPool(96); };
  // A low limit would close kept connections midway, and ConnectionsUsed would then count the
  // replacements as well.
  s.Http->set_keep_alive_max_count(100000);
  // Head and body go out in separate writes; Nagle would hold the body for the delayed ACK.
  s.Http->set_tcp_nodelay(true);
  // Fails here because a mistyped folder would otherwise show up as a 404 for each page.
  if (!siteFolder.empty() && !std::filesystem::is_directory(siteFolder))
    throw std::runtime_error("no site folder " + siteFolder);
  s.SiteFolder = siteFolder;
  s.Routes();
  int listenFd = -1;
  // Called inside bind_to_any_port, while listenFd is still alive. Setting a callback replaces the
  // library's default, so the default options are applied by hand.
  s.Http->set_socket_options([&listenFd](int fd) {
    httplib::default_socket_options(fd);
    listenFd = fd;
  });
  s.HttpPort = s.Http->bind_to_any_port("127.0.0.1");
  if (s.HttpPort <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
  // The library listens with a backlog of 5: 25 clients connecting at once would wait a second
  // for their SYN to be sent again. Listening again only widens the queue.
  ::listen(listenFd, 256);
  // The socket listens from here on: connections wait in its backlog until the loop accepts.
  s.HttpThread = std::thread([&s] { s.Http->listen_after_bind(); });
  // The library's stop() does nothing before its accept loop runs, so a server stopped at once
  // would never end: wait for the loop (bounded; it starts within microseconds).
  for (int i = 0; i < 100000 && !s.Http->is_running(); ++i) std::this_thread::yield();
  if (!s.Http->is_running()) throw std::runtime_error("the test server's accept loop did not start");

  s.ResetFd = ListenSocket(16, s.ResetPort);
  s.ResetThread = std::thread([&s] { s.ServeResets(); });
  // Holding the bound socket for the server's lifetime keeps another program from taking the port
  // and accepting connections on it.
  s.RefusedFd = ListenSocket(0, s.RefusedPort);
}

TestServer::~TestServer() {
  TImpl& s = *impl_;
  {
    // Set under the mutex so that a waiter cannot miss the wake-up between testing its condition
    // and going to sleep.
    std::lock_guard lock(s.Mutex);
    s.Stopping = true;
  }
  s.Wake.notify_all();
  // Comes after the wake-up: joining waits for the workers, and a held one would otherwise delay
  // it by up to MaxHold. The reset thread is joined before its socket is closed, because it polls
  // that descriptor.
  s.Http->stop();
  if (s.HttpThread.joinable()) s.HttpThread.join();
  if (s.ResetThread.joinable()) s.ResetThread.join();
  ::close(s.ResetFd);
  ::close(s.RefusedFd);
}

std::string TestServer::SiteFolder(std::string_view name) {
  return std::string(QUARVEL_TEST_DATA_DIR) + "/sites/" + std::string(name);
}

// The text is the same on each call, so a test can compare what a client unpacked from /gzip with
// it.
std::string TestServer::GzipText() {
  std::string text = "<html><head><title>packed</title></head><body>\n";
  for (int i = 0; i < 400; ++i)
    text += "<p>line " + std::to_string(i) + " <a href=\"mailto:packed@example.com\">mail</a></p>\n";
  return text + "</body></html>\n";
}

std::string TestServer::BasicAuthorization(std::string_view user, std::string_view password) {
  // User "a" with password "b" gives "Basic YTpi".
  return "Basic " + Base64(std::string(user) + ":" + std::string(password));
}

int TestServer::Port() const { return impl_->HttpPort; }

std::string TestServer::Url(std::string_view path) const { return UrlOnHost("127.0.0.1", path); }

// The path is put straight after the port, so it has to begin with a slash.
std::string TestServer::UrlOnHost(std::string_view host, std::string_view path) const {
  return (impl_->Tls ? "https://" : "http://") + std::string(host) + ":" +
         std::to_string(impl_->HttpPort) + std::string(path);
}

std::string TestServer::ResetUrl() const {
  // Plain http even when the main server speaks TLS, since the raw socket does not.
  return "http://127.0.0.1:" + std::to_string(impl_->ResetPort) + "/reset";
}

std::string TestServer::RefusedUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->RefusedPort) + "/";
}

std::string TestServer::DnsFailureUrl() {
  // A label longer than 63 bytes cannot be put in a DNS query: the resolver fails at once.
  return "http://" + std::string(64, 'n') + ".invalid/";
}

void TestServer::Release() {
  {
    std::lock_guard lock(impl_->Mutex);
    // Stays set for the rest of the server's life, so later requests to /hang and /stall are not
    // held either.
    impl_->Released = true;
  }
  impl_->Wake.notify_all();
}

void TestServer::ServeHost(const std::string& host, const std::string& folder) {
  std::lock_guard lock(impl_->Mutex);
  // Give the host without a port: lookups cut the port off, so a key that has one would not be
  // found. A second call for the same host replaces the folder.
  impl_->HostFolders[Lowered(host)] = folder;
}

void TestServer::ServeHostPages(const std::string& host,
                                std::function<std::string(const TRecordedRequest&)> page) {
  std::lock_guard lock(impl_->Mutex);
  impl_->HostPages[Lowered(host)] = std::move(page);
}

// The path is matched exactly and without its query. The action runs on a worker thread, and a
// second one for the same path replaces the first.
void TestServer::OnRequest(const std::string& path, std::function<void()> action) {
  std::lock_guard lock(impl_->Mutex);
  impl_->Actions[path] = std::move(action);
}

std::vector<std::size_t> TestServer::DripsSent() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->Drips;
}

std::vector<TRecordedRequest> TestServer::Requests() const {
  std::lock_guard lock(impl_->Mutex);
  // A copy made under the lock, so the caller can go through it while workers add more.
  return impl_->Log;
}

std::vector<TRecordedRequest> TestServer::RequestsTo(std::string_view path) const {
  std::vector<TRecordedRequest> out;
  // Requests() returns a private copy, so moving entries out of it leaves the log untouched.
  for (auto& r : Requests())
    if (r.Path == path) out.push_back(std::move(r));
  return out;
}

// The highest number of requests that had been received and not yet logged as answered at one
// moment.
int TestServer::MaxConcurrent() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->MaxInFlight;
}

int TestServer::ConnectionsUsed() const {
  std::lock_guard lock(impl_->Mutex);
  return static_cast<int>(impl_->RemotePorts.size());
}

}  // namespace quarvel::testing
