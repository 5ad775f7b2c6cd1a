#pragma once
// Shared pieces of the libcurl client tests: one event loop and one test server per program,
// a bounded way to run the loop, and a recorder that writes down every event a client delivers.

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/curl_http_client.h"
#include "support/test_server.h"

namespace quarvel::platform::test {

using namespace std::chrono_literals;

inline QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "quarvel_curl_client_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

inline quarvel::testing::TestServer& Server() {
  static quarvel::testing::TestServer server(quarvel::testing::TestServer::SiteFolder("basic"));
  return server;
}

// Runs the event loop until done() holds; gives up after limit. Returns done().
inline bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
  App();
  // Waiting for events sleeps; the tick only makes sure the deadline is looked at.
  QTimer tick;
  tick.start(50);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

// Writes down what a client delivers, in a compact form: "HeaderBegin", "HeaderData",
// "DocBegin", "DocData", "DocEnd", "RequestDone"; consecutive DocData entries are merged.
struct TRecorder {
  std::vector<std::string> Events;
  std::vector<std::string> HeaderLines;
  std::ostringstream Body;
  int Done = 0;
  int DoneCode = -1;
  int Depth = 0;     // handlers of this client running at the moment
  int MaxDepth = 0;  // more than 1: an event was delivered inside another one
  std::int64_t BytesBeforeDocBegin = -1;

  // Hooks the tests add to act inside an event.
  std::function<void(state::THttpCli&)> AtHeaderBegin, AtDocBegin, AtDocEnd, AtDone;
  std::function<void(state::THttpCli&, std::size_t)> AtDocData;

  void Attach(state::THttpCli& client) {
    client.OnHeaderBegin = [this](state::THttpCli& c) {
      Enter([&] {
        Note("HeaderBegin");
        if (AtHeaderBegin) AtHeaderBegin(c);
      });
    };
    client.OnHeaderData = [this](state::THttpCli& c) {
      Enter([&] {
        Note("HeaderData");
        HeaderLines.push_back(c.LastResponseLine());
      });
    };
    client.OnDocBegin = [this](state::THttpCli& c) {
      Enter([&] {
        Note("DocBegin");
        BytesBeforeDocBegin = c.RcvdCount();
        c.RcvdStream = &Body;
        if (AtDocBegin) AtDocBegin(c);
      });
    };
    client.OnDocData = [this](state::THttpCli& c, const char*, std::size_t n) {
      Enter([&] {
        if (Events.empty() || Events.back() != "DocData") Note("DocData");
        if (AtDocData) AtDocData(c, n);
      });
    };
    client.OnDocEnd = [this](state::THttpCli& c) {
      Enter([&] {
        Note("DocEnd");
        c.RcvdStream = nullptr;
        if (AtDocEnd) AtDocEnd(c);
      });
    };
    client.OnRequestDone = [this](state::THttpCli& c, int, int code) {
      Enter([&] {
        Note("RequestDone");
        ++Done;
        DoneCode = code;
        c.RcvdStream = nullptr;
        if (AtDone) AtDone(c);
      });
    };
  }

  std::string Sequence() const {
    std::string text;
    for (const auto& e : Events) {
      if (e == "HeaderData" && !text.empty() && text.ends_with("HeaderData*")) continue;
      if (!text.empty()) text += " ";
      text += e == "HeaderData" ? "HeaderData*" : e;
    }
    return text;
  }

 private:
  void Note(const char* event) { Events.emplace_back(event); }
  template <class F>
  void Enter(F&& body) {
    MaxDepth = std::max(MaxDepth, ++Depth);
    body();
    --Depth;
  }
};

// A client with a recorder attached, fetching url.
struct TFetch {
  std::unique_ptr<CurlHttpClient> Client;
  TRecorder Recorder;
  explicit TFetch(const std::string& url, TCurlOptions options = {})
      : Client((App(), std::make_unique<CurlHttpClient>(std::move(options)))) {
    Client->URL = url;
    Recorder.Attach(*Client);
  }
  void Start() { Client->GetASync(); }
  bool WaitDone(std::chrono::milliseconds limit = 30s) {
    return RunUntil([&] { return Recorder.Done > 0; }, limit);
  }
};

// After a client's request is done, makes sure nothing else of it is still queued: a later
// request's completion means the loop has delivered everything posted before it.
inline void DrainStragglers() {
  TFetch sentinel(Server().Url("/empty"));
  sentinel.Start();
  ASSERT_TRUE(sentinel.WaitDone());
}

}  // namespace quarvel::platform::test
