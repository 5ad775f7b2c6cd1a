// Failures and aborts: every request ends in exactly one OnRequestDone, and nothing after it.
#include <QTimer>

#include "client_fixture.h"

namespace quarvel::platform::test {
namespace {

using quarvel::testing::TestServer;

// Every row is a request that must fail, run through the same checks: one RequestDone, an accepted
// result code and the exact event sequence. Failures before any answer give RequestDone alone,
// while those after the first body bytes still pass through DocEnd.
TEST(CurlClientFailures, EveryFailureKindEndsInExactlyOneRequestDone) {
  struct TCase {
    const char* name;
    std::string url;
    TCurlOptions options;
    std::vector<int> codes;  // acceptable libcurl results
    // Compared as plain text, so the star is part of the string the recorder builds and not a
    // pattern matched here.
    std::string sequence;
  };
  TCurlOptions idle;
  // Only the two time-out rows use these options; one second keeps the wait for them short.
  idle.IdleTimeoutSeconds = 1;
  const std::vector<TCase> cases = {
      {"refused", Server().RefusedUrl(), {}, {CURLE_COULDNT_CONNECT}, "RequestDone"},
      {"dns", TestServer::DnsFailureUrl(), {}, {CURLE_COULDNT_RESOLVE_HOST}, "RequestDone"},
      {"reset mid-body", Server().ResetUrl(), {}, {CURLE_RECV_ERROR, CURLE_PARTIAL_FILE},
       "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone"},
      {"closed mid-body", Server().Url("/truncated"), {}, {CURLE_PARTIAL_FILE},
       "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone"},
      {"time-out, no answer", Server().Url("/hang"), idle, {CURLE_OPERATION_TIMEDOUT}, "RequestDone"},
      {"time-out mid-body", Server().Url("/stall"), idle, {CURLE_OPERATION_TIMEDOUT},
       "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone"},
      {"not http", "file:///etc/hostname", {}, {CURLE_UNSUPPORTED_PROTOCOL}, "RequestDone"},
      {"empty URL", "", {}, {CURLE_URL_MALFORMAT}, "RequestDone"},
  };
  // All at once: the slow ones (the time-outs) overlap, and failures must not disturb each other.
  std::vector<std::unique_ptr<TFetch>> fetches;
  // Holding each fetch by pointer keeps it at one address while the vector grows. The order
  // follows the table, so the same index later pairs a case with its fetch.
  for (const TCase& c : cases) fetches.push_back(std::make_unique<TFetch>(c.url, c.options));
  for (auto& fetch : fetches) fetch->Start();
  // Waits for more than zero, not for exactly one, so a request that ends twice still gets past
  // the wait and fails the count below.
  ASSERT_TRUE(RunUntil([&] {
    return std::all_of(fetches.begin(), fetches.end(), [](const auto& f) { return f->Recorder.Done > 0; });
  }));
  // Without this pass a second RequestDone that comes late would go unseen, and a count of one
  // would prove too little.
  DrainStragglers();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    const TRecorder& r = fetches[i]->Recorder;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.Done, 1);
    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), r.DoneCode), c.codes.end()) << "result " << r.DoneCode;
    EXPECT_EQ(r.Sequence(), c.sequence);
    EXPECT_EQ(r.MaxDepth, 1);
  }
  // A failed transfer must still hand over the bytes that came before the connection closed.
  const std::string partial(TestServer::ResetBytes, 't');
  TFetch truncated(Server().Url("/truncated"));
  truncated.Start();
  ASSERT_TRUE(truncated.WaitDone());
  EXPECT_EQ(truncated.Recorder.Body.str(), partial);
}

// An early Abort must leave no mark on the client: the start that follows runs to a normal end
// with code 0.
TEST(CurlClientAbort, BeforeTheStartDoesNothing) {
  TFetch fetch(Server().Url("/index.html"));
  fetch.Client->Abort();
  DrainStragglers();
  EXPECT_TRUE(fetch.Recorder.Events.empty());
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  EXPECT_EQ(fetch.Recorder.DoneCode, 0);
}

TEST(CurlClientAbort, RightAfterTheStartEndsBeforeAnyHeader) {
  TFetch fetch(Server().Url("/index.html"));
  bool insideAbort = false;
  // The flag is true only during the two Abort calls, so this handler fails the test if
  // RequestDone is delivered from inside Abort instead of later from the event loop.
  fetch.Recorder.AtDone = [&](state::THttpCli&) { EXPECT_FALSE(insideAbort); };
  fetch.Start();
  insideAbort = true;
  fetch.Client->Abort();
  fetch.Client->Abort();  // twice is as good as once
  insideAbort = false;
  EXPECT_TRUE(fetch.Recorder.Events.empty());
  ASSERT_TRUE(fetch.WaitDone());
  DrainStragglers();
  EXPECT_EQ(fetch.Recorder.Sequence(), "RequestDone");
  EXPECT_EQ(fetch.Recorder.DoneCode, CURLE_ABORTED_BY_CALLBACK);
}

// Aborts from inside a handler, one event per row. At HeaderBegin or DocBegin the transfer is cut
// and reports the abort code; at DocEnd or RequestDone the result is already settled and stays 0.
TEST(CurlClientAbort, FromEachEventNoFurtherEventButRequestDone) {
  struct TCase {
    const char* at;
    std::string expected;
    int code;
  };
  for (const TCase& c : {TCase{"HeaderBegin", "HeaderBegin RequestDone", CURLE_ABORTED_BY_CALLBACK},
                         TCase{"DocBegin", "HeaderBegin HeaderData* DocBegin RequestDone", CURLE_ABORTED_BY_CALLBACK},
                         TCase{"DocEnd", "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone", 0},
                         TCase{"RequestDone", "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone", 0}}) {
    SCOPED_TRACE(c.at);
    TFetch fetch(Server().Url("/page2.html"));
    auto abort = [&](state::THttpCli& client) {
      client.Abort();
      client.Abort();
    };
    // A std::string makes the comparisons below compare text; two const char pointers would
    // compare addresses.
    const std::string at = c.at;
    if (at == "HeaderBegin") fetch.Recorder.AtHeaderBegin = abort;
    if (at == "DocBegin") fetch.Recorder.AtDocBegin = abort;
    if (at == "DocEnd") fetch.Recorder.AtDocEnd = abort;
    if (at == "RequestDone") fetch.Recorder.AtDone = abort;
    fetch.Start();
    ASSERT_TRUE(fetch.WaitDone());
    DrainStragglers();
    EXPECT_EQ(fetch.Recorder.Sequence(), c.expected);
    EXPECT_EQ(fetch.Recorder.Done, 1);
    EXPECT_EQ(fetch.Recorder.DoneCode, c.code);
    // An Abort after the end must not bring a second RequestDone, hence the count is checked again
    // after draining.
    fetch.Client->Abort();  // after the end
    DrainStragglers();
    EXPECT_EQ(fetch.Recorder.Done, 1);
  }
}

// Aborts a 10 MB download from its own data handler once more than 153600 bytes are in. Unlike a
// connection lost mid-body, this ends without DocEnd.
TEST(CurlClientAbort, FromDocDataOnceASizeIsPassed) {
  constexpr std::int64_t Cap = 153600;
  TFetch fetch(Server().Url("/huge?mb=10"));
  int blocksAfterAbort = 0;
  bool aborted = false;
  fetch.Recorder.AtDocData = [&](state::THttpCli& client, std::size_t) {
    // Counted before the abort branch, so the block that triggers the abort is not itself taken
    // for a late one.
    if (aborted) ++blocksAfterAbort;
    if (client.RcvdCount() > Cap && !aborted) {
      aborted = true;
      client.Abort();
    }
  };
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  DrainStragglers();
  EXPECT_TRUE(aborted);
  EXPECT_EQ(blocksAfterAbort, 0);
  EXPECT_EQ(fetch.Recorder.Sequence(), "HeaderBegin HeaderData* DocBegin DocData RequestDone");
  EXPECT_EQ(fetch.Recorder.DoneCode, CURLE_ABORTED_BY_CALLBACK);
  EXPECT_LT(fetch.Client->RcvdCount(), std::int64_t{10} << 20);
  // The client's count and the delivered body must agree: no byte is counted that the handler did
  // not get.
  EXPECT_EQ(static_cast<std::int64_t>(fetch.Recorder.Body.str().size()), fetch.Client->RcvdCount());
}

TEST(CurlClientAbort, AHangingRequestEndedFromATimer) {
  for (const std::string path : {"/hang", "/stall"}) {
    SCOPED_TRACE(path);
    TFetch fetch(Server().Url(path));
    fetch.Start();
    // The idle check of the engine does this: a timer aborts what does not move.
    QTimer check;
    check.setSingleShot(true);
    // The timer is declared after the fetch and so destroyed before it, which keeps this captured
    // reference valid whenever the lambda runs.
    QObject::connect(&check, &QTimer::timeout, [&] { fetch.Client->Abort(); });
    if (path == "/hang") {
      ASSERT_TRUE(RunUntil([&] { return !Server().RequestsTo("/hang").empty(); }));
    } else {
      // Waits until the sent part of the body has fully arrived, so the abort meets a transfer
      // that has begun its document and then stopped moving.
      ASSERT_TRUE(RunUntil([&] { return fetch.Client->RcvdCount() == TestServer::StallBytes; }));
    }
    // An interval of 0 fires on a later pass of the event loop, here inside WaitDone, and not
    // within this call.
    check.start(0);
    ASSERT_TRUE(fetch.WaitDone());
    DrainStragglers();
    EXPECT_EQ(fetch.Recorder.Done, 1);
    EXPECT_EQ(fetch.Recorder.DoneCode, CURLE_ABORTED_BY_CALLBACK);
  }
}

TEST(CurlClientAbort, DestroyingAClientMidTransferIsSafe) {
  auto fetch = std::make_unique<TFetch>(Server().Url("/stall"));
  fetch->Start();
  // The first received byte proves that the transfer is under way when its client goes.
  ASSERT_TRUE(RunUntil([&] { return fetch->Client->RcvdCount() > 0; }));
  // Copied out first, because the recorder goes away with the fetch. The loop then runs on, so
  // that a callback left behind for the dead client would show up here.
  const int done = fetch->Recorder.Done;
  fetch.reset();
  DrainStragglers();
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace quarvel::platform::test
