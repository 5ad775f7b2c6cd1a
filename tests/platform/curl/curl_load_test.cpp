// Many clients at once on the one multi handle, and handlers that do the things the engine does
// inside events: release the client, start new ones, process pending messages.
#include <fstream>
#include <map>

#include "client_fixture.h"
#include "platform/curl_multi.h"
#include "support/fetch_pool.h"

namespace quarvel::platform::test {
namespace {

using quarvel::testing::TestServer;
using quarvel::testing::TFetchPool;

std::int64_t FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<std::int64_t>(in.tellg());
}

TEST(CurlClientLoad, FiveHundredRequestsThroughTwentyFiveClients) {
  const std::vector<std::string> paths = {"/index.html", "/page2.html", "/sub/deep.html",
                                          "/status/404", "/gzip",       "/empty"};
  std::vector<std::string> urls;
  for (std::size_t i = 0; i < 500; ++i)
    urls.push_back(i % 25 == 7 ? Server().RefusedUrl() : Server().Url(paths[i % paths.size()]));
  const int connectionsBefore = Server().ConnectionsUsed();

  App();
  CurlHttpClientFactory factory;
  TFetchPool pool(factory, urls, 25);
  pool.Run();
  ASSERT_TRUE(RunUntil([&] { return pool.Finished(); }, 20s)) << pool.Report();
  DrainStragglers();

  EXPECT_EQ(pool.Active(), 0u);
  EXPECT_EQ(pool.MaxActive(), 25u);
  ASSERT_EQ(pool.Results().size(), 500u);
  const std::int64_t indexSize = FileSize(TestServer::SiteFolder("basic") + "/index.html");
  for (const auto& [id, r] : pool.Results()) {
    SCOPED_TRACE(urls[id]);
    EXPECT_EQ(r.Done, 1);
    EXPECT_EQ(r.Bytes, static_cast<std::int64_t>(r.Body.size()));
    if (urls[id] == Server().RefusedUrl()) {
      EXPECT_EQ(r.Code, CURLE_COULDNT_CONNECT);
      continue;
    }
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Status, urls[id].ends_with("/status/404") ? 404 : 200);
    if (urls[id].ends_with("/index.html")) {
      EXPECT_EQ(r.Bytes, indexSize);
    }
    if (urls[id].ends_with("/gzip")) {
      EXPECT_EQ(r.Body, TestServer::GzipText());
    }
  }
  // Connections are reused: far fewer than one per request.
  EXPECT_LE(Server().ConnectionsUsed() - connectionsBefore, 100);

  // Nothing is left running in the multi handle once every transfer is over.
  const auto multi = CurlMulti::Shared();
  EXPECT_TRUE(RunUntil([&] { return !multi->TimerPending(); }, 10s));
}

TEST(CurlClientLoad, TwentyFiveDownloadsFromOneHostRunAtTheSameTime) {
  // Each answer waits until all 25 requests are at the server: a cap on the connections per
  // host below 25 would leave them "alone".
  const std::vector<std::string> urls(25, Server().Url("/together?n=25"));
  App();
  CurlHttpClientFactory factory;
  TFetchPool pool(factory, urls, 25);
  pool.Run();
  ASSERT_TRUE(RunUntil([&] { return pool.Finished(); }, 60s)) << pool.Report();
  for (const auto& [id, r] : pool.Results()) EXPECT_EQ(r.Body, "together") << id;
}

TEST(CurlClientLoad, HandlersMayStartClientsAndProcessMessagesInAnyEvent) {
  // Were an event delivered inside a libcurl callback, libcurl would refuse the new transfers.
  std::vector<std::unique_ptr<TFetch>> started;
  TFetch fetch(Server().Url("/slow?chunks=5&ms=10"));
  const auto startAnother = [&] {
    started.push_back(std::make_unique<TFetch>(Server().Url("/page2.html")));
    started.back()->Start();
    QCoreApplication::processEvents();
  };
  fetch.Recorder.AtHeaderBegin = [&](state::THttpCli&) { startAnother(); };
  fetch.Recorder.AtDocBegin = [&](state::THttpCli&) { startAnother(); };
  fetch.Recorder.AtDocData = [&](state::THttpCli&, std::size_t) { startAnother(); };
  fetch.Recorder.AtDocEnd = [&](state::THttpCli&) { startAnother(); };
  fetch.Recorder.AtDone = [&](state::THttpCli&) { startAnother(); };
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  ASSERT_TRUE(RunUntil([&] {
    return std::all_of(started.begin(), started.end(), [](const auto& f) { return f->Recorder.Done > 0; });
  }));
  EXPECT_EQ(fetch.Recorder.MaxDepth, 1);
  EXPECT_EQ(fetch.Recorder.Body.str(), std::string(500, 's'));
  EXPECT_GE(started.size(), 5u);
  for (const auto& f : started) {
    EXPECT_EQ(f->Recorder.DoneCode, 0);
    EXPECT_EQ(f->Client->StatusCode(), 200);
  }
}

}  // namespace
}  // namespace quarvel::platform::test
