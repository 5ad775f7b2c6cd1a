// Many clients at once on the one multi handle, and handlers that do the things the engine does
// inside events: release the client, start new ones, process pending messages.
#include <fstream>
#include <map>

#include "client_fixture.h"
#include "platform/curl_multi.h"

namespace quarvel::platform::test {
namespace {

using quarvel::testing::TestServer;

std::int64_t FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<std::int64_t>(in.tellg());
}

// A small engine: keeps up to Slots downloads running, releases each client inside its
// OnRequestDone as the request cycle does, and starts the next one there.
class TPool {
 public:
  struct TResult {
    int Done = 0;
    int Code = -1;
    int Status = 0;
    std::int64_t Bytes = 0;
    std::string Body;
  };

  TPool(std::vector<std::string> urls, std::size_t slotCount)
      : factory_((App(), TCurlOptions())), urls_(std::move(urls)), slots_(slotCount) {}

  void Run() {
    while (active_.size() < slots_ && next_ < urls_.size()) StartNext();
  }
  bool Finished() const { return finished_ == urls_.size(); }
  // For failure messages: what is still running.
  std::string Report() const {
    std::string text = std::to_string(finished_) + " of " + std::to_string(urls_.size()) + " finished, " + std::to_string(next_) + " started; running:";
    for (const auto& c : active_) text += " " + c->URL + " (" + std::to_string(c->RcvdCount()) + ")";
    return text;
  }
  std::size_t Active() const { return active_.size(); }
  std::size_t MaxActive() const { return maxActive_; }
  const std::map<std::size_t, TResult>& Results() const { return results_; }

 private:
  void StartNext() {
    const std::size_t id = next_++;
    std::unique_ptr<crawl::THttpCli> client = factory_.Create();
    client->URL = urls_[id];
    auto body = std::make_shared<std::ostringstream>();
    client->OnDocBegin = [body](crawl::THttpCli& c) { c.RcvdStream = body.get(); };
    client->OnDocEnd = [](crawl::THttpCli& c) { c.RcvdStream = nullptr; };
    client->OnRequestDone = [this, id, body](crawl::THttpCli& c, int, int code) {
      TResult& r = results_[id];
      ++r.Done;
      r.Code = code;
      r.Status = c.StatusCode();
      r.Bytes = c.RcvdCount();
      r.Body = body->str();
      Release(c);
      ++finished_;
      Run();
    };
    crawl::THttpCli* raw = client.get();
    active_.push_back(std::move(client));
    maxActive_ = std::max(maxActive_, active_.size());
    raw->GetASync();
  }

  void Release(crawl::THttpCli& client) {
    const auto it = std::find_if(active_.begin(), active_.end(),
                                 [&](const auto& c) { return c.get() == &client; });
    ASSERT_NE(it, active_.end());
    active_.erase(it);  // frees the client inside its own handler
  }

  CurlHttpClientFactory factory_;
  std::vector<std::string> urls_;
  std::size_t slots_;
  std::size_t next_ = 0;
  std::size_t finished_ = 0;
  std::size_t maxActive_ = 0;
  std::vector<std::unique_ptr<crawl::THttpCli>> active_;
  std::map<std::size_t, TResult> results_;
};

TEST(CurlClientLoad, FiveHundredRequestsThroughTwentyFiveClients) {
  const std::vector<std::string> paths = {"/index.html", "/page2.html", "/sub/deep.html",
                                          "/status/404", "/gzip",       "/empty"};
  std::vector<std::string> urls;
  for (std::size_t i = 0; i < 500; ++i)
    urls.push_back(i % 25 == 7 ? Server().RefusedUrl() : Server().Url(paths[i % paths.size()]));
  const int connectionsBefore = Server().ConnectionsUsed();

  TPool pool(urls, 25);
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
  TPool pool(urls, 25);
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
  fetch.Recorder.AtHeaderBegin = [&](crawl::THttpCli&) { startAnother(); };
  fetch.Recorder.AtDocBegin = [&](crawl::THttpCli&) { startAnother(); };
  fetch.Recorder.AtDocData = [&](crawl::THttpCli&, std::size_t) { startAnother(); };
  fetch.Recorder.AtDocEnd = [&](crawl::THttpCli&) { startAnother(); };
  fetch.Recorder.AtDone = [&](crawl::THttpCli&) { startAnother(); };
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
