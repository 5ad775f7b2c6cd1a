// Fetches N small pages from the local test server with a number of clients at once and reports
// requests per second and CPU time per request:
//   quarvel_fetch_bench [pages (default 5000)] [clients (default 20)]
// "client thread" is the CPU time of the event-loop thread, where the whole client runs;
// "process" adds the test server's threads, which share this process.
#include <QCoreApplication>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/curl_http_client.h"
#include "support/fetch_pool.h"
#include "support/test_server.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::size_t pages = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 5000;
  const std::size_t clients = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20;

  using quarvel::testing::TestServer;
  TestServer server(TestServer::SiteFolder("basic"));
  const char* paths[] = {"/index.html", "/page2.html", "/sub/deep.html"};
  std::vector<std::string> urls;
  for (std::size_t i = 0; i < pages; ++i) urls.push_back(server.Url(paths[i % 3]));

  quarvel::platform::CurlHttpClientFactory factory;
  quarvel::testing::TFetchPool pool(factory, urls, clients);
  const auto wall0 = std::chrono::steady_clock::now();
  const double thread0 = ThreadCpuSeconds();
  const double process0 = ProcessCpuSeconds();
  pool.Run();
  while (!pool.Finished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double thread = ThreadCpuSeconds() - thread0;
  const double process = ProcessCpuSeconds() - process0;

  std::size_t failed = 0;
  std::int64_t bytes = 0;
  for (const auto& [id, r] : pool.Results()) {
    failed += r.Code != 0 || r.Status != 200;
    bytes += r.Bytes;
  }
  std::printf("pages %zu, clients %zu, failed %zu, body bytes %lld, connections %d\n", pages, clients,
              failed, static_cast<long long>(bytes), server.ConnectionsUsed());
  std::printf("wall %.3f s: %.0f requests/s\n", wall, static_cast<double>(pages) / wall);
  std::printf("CPU per request: client thread %.1f us, process %.1f us\n",
              thread / static_cast<double>(pages) * 1e6, process / static_cast<double>(pages) * 1e6);
  return failed == 0 ? 0 : 1;
}
