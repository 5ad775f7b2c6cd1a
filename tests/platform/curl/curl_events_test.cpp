// The events and bytes of successful downloads: order, header lines, body, decoding, redirects.
#include <fstream>
#include <sstream>

#include "client_fixture.h"

namespace quarvel::platform::test {
namespace {

using quarvel::testing::TestServer;

// Binary, because the body is compared with the file byte for byte.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CurlClientEvents, ANormalDownloadDeliversEveryEventInOrder) {
  TFetch fetch(Server().Url("/index.html"));
  fetch.Client->Agent = "Mozilla/3.0 (compatible)";
  fetch.Start();
  // GetASync only starts: nothing is delivered before the loop runs.
  EXPECT_TRUE(fetch.Recorder.Events.empty());
  ASSERT_TRUE(fetch.WaitDone());
  // An event still queued after RequestDone would be delivered here and lengthen the sequence or
  // raise the Done count checked below.
  DrainStragglers();

  const TRecorder& r = fetch.Recorder;
  // Sequence folds the header lines into one "HeaderData*", and the recorder merges blocks of data
  // that follow each other, so the text doesn't depend on how the network splits the response.
  EXPECT_EQ(r.Sequence(), "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone");
  EXPECT_EQ(r.Done, 1);
  EXPECT_EQ(r.DoneCode, 0);
  // Handlers must not be nested: a depth of 2 would mean that one event was delivered while
  // another was still being handled.
  EXPECT_EQ(r.MaxDepth, 1);
  // The count is read inside DocBegin, so 0 means that no body bytes were counted before the
  // handler could attach its stream.
  EXPECT_EQ(r.BytesBeforeDocBegin, 0);
  const std::string file = FileText(TestServer::SiteFolder("basic") + "/index.html");
  EXPECT_EQ(r.Body.str(), file);
  EXPECT_EQ(fetch.Client->RcvdCount(), static_cast<std::int64_t>(file.size()));
  EXPECT_EQ(fetch.Client->StatusCode(), 200);
  EXPECT_TRUE(fetch.Client->ContentType().starts_with("text/html")) << fetch.Client->ContentType();

  const auto requests = Server().RequestsTo("/index.html");
  ASSERT_FALSE(requests.empty());
  const auto& request = requests.back();
  EXPECT_EQ(request.Method, "GET");
  EXPECT_EQ(request.Version, "HTTP/1.1");
  EXPECT_EQ(request.Header("Accept"), "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
  EXPECT_EQ(request.Header("User-Agent"), "Mozilla/3.0 (compatible)");
}

TEST(CurlClientEvents, AnEmptyAgentSendsTheClientsDefault) {
  TFetch fetch(Server().Url("/headers"));
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  // The line end is part of the search, so the agent has to match in full and not just at its
  // start.
  EXPECT_NE(fetch.Recorder.Body.str().find("User-Agent: " + TCurlOptions().DefaultAgent + "\n"),
            std::string::npos)
      << fetch.Recorder.Body.str();
}

TEST(CurlClientEvents, HeaderLinesArriveOneByOneStatusLineFirst) {
  // The type is escaped in the query: %3B, %20 and %3D stand for ";", a space and "=", which gives
  // "text/x-odd; charset=gbk".
  TFetch fetch(Server().Url("/type?ct=text/x-odd%3B%20charset%3Dgbk&body=abc"));
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  const auto& lines = fetch.Recorder.HeaderLines;
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "HTTP/1.1 200 OK");
  // Lines come without their line ends, and the blank line that closes the header is not
  // delivered.
  for (const auto& line : lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Content-Type: text/x-odd; charset=gbk"), lines.end());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("Content-Length: "); }));
  EXPECT_EQ(fetch.Client->ContentType(), "text/x-odd; charset=gbk");
  EXPECT_EQ(fetch.Recorder.Body.str(), "abc");
}

TEST(CurlClientEvents, AHugeBodyLandsByteExactInTheStream) {
  TFetch fetch(Server().Url("/huge?mb=10"));
  std::size_t blocks = 0;
  // Blocks are counted by a hook because the recorder merges them into a single "DocData" entry.
  fetch.Recorder.AtDocData = [&](state::THttpCli&, std::size_t) { ++blocks; };
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone(60s));
  const std::string body = fetch.Recorder.Body.str();
  ASSERT_EQ(body.size(), std::size_t{10} << 20);
  // Differences are added up and checked once; an expectation for each of the 10,485,760 bytes
  // could flood the output with failures.
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < body.size(); ++i) wrong += body[i] != TestServer::HugeByte(i);
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(fetch.Client->RcvdCount(), static_cast<std::int64_t>(body.size()));
  EXPECT_GT(blocks, 1u);
  EXPECT_EQ(fetch.Recorder.Sequence(), "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone");
}

TEST(CurlClientEvents, GzipIsDecodedAndCountedDecoded) {
  TFetch fetch(Server().Url("/gzip"));
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  EXPECT_EQ(fetch.Recorder.Body.str(), TestServer::GzipText());
  // The count is that of the decoded text, the same bytes the stream gets, although the header
  // line still says gzip.
  EXPECT_EQ(fetch.Client->RcvdCount(), static_cast<std::int64_t>(TestServer::GzipText().size()));
  const auto lines = fetch.Recorder.HeaderLines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Content-Encoding: gzip"), lines.end());
  EXPECT_NE(Server().RequestsTo("/gzip").back().Header("Accept-Encoding").find("gzip"),
            std::string::npos);
}

TEST(CurlClientEvents, RedirectsAreFollowedAndOnlyTheFinalResponseIsReported) {
  TFetch fetch(Server().Url("/redirect/3"));
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  DrainStragglers();
  EXPECT_EQ(fetch.Recorder.Sequence(), "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone");
  EXPECT_EQ(fetch.Recorder.Body.str(), "arrived");
  EXPECT_EQ(fetch.Client->StatusCode(), 200);
  EXPECT_EQ(fetch.Recorder.HeaderLines.front(), "HTTP/1.1 200 OK");
  // Each chain that starts at /redirect/3 must end at /redirect/0. The totals cover the whole
  // program, so a test that fetches /redirect/0 directly has to run after this one.
  EXPECT_EQ(Server().RequestsTo("/redirect/0").size(), Server().RequestsTo("/redirect/3").size());
}

TEST(CurlClientEvents, ARedirectLoopEndsInOneRequestDone) {
  const std::size_t before = Server().RequestsTo("/loop").size();
  TFetch fetch(Server().Url("/loop"));
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  DrainStragglers();
  EXPECT_EQ(fetch.Recorder.Done, 1);
  // A loop is a failed transfer, so the reason arrives as a libcurl code in the one RequestDone.
  EXPECT_EQ(fetch.Recorder.DoneCode, CURLE_TOO_MANY_REDIRECTS);
  // The first request and ten redirects.
  EXPECT_EQ(Server().RequestsTo("/loop").size() - before, 11u);
  EXPECT_EQ(fetch.Recorder.Body.str(), "");
}

TEST(CurlClientEvents, AnyContentTypeAndHttpErrorsDeliverTheirBody) {
  struct TCase {
    std::string path;
    int status;
    std::string type;
  };
  // An HTTP error is not a transfer error: for 404 and 500 the done code stays 0, and the page
  // that comes with them is delivered like any other. The content type does not hold back a body
  // either.
  for (const TCase& c : {TCase{"/status/404", 404, "text/html"}, TCase{"/status/500", 500, "text/html"},
                         TCase{"/type?ct=image/gif&body=GIF89a", 200, "image/gif"},
                         TCase{"/type?ct=application/x-whatever", 200, "application/x-whatever"}}) {
    SCOPED_TRACE(c.path);
    TFetch fetch(Server().Url(c.path));
    fetch.Start();
    ASSERT_TRUE(fetch.WaitDone());
    EXPECT_EQ(fetch.Recorder.Sequence(), "HeaderBegin HeaderData* DocBegin DocData DocEnd RequestDone");
    EXPECT_EQ(fetch.Recorder.DoneCode, 0);
    EXPECT_EQ(fetch.Client->StatusCode(), c.status);
    EXPECT_EQ(fetch.Client->ContentType(), c.type);
    EXPECT_FALSE(fetch.Recorder.Body.str().empty());
  }
}

TEST(CurlClientEvents, AnEmptyBodyStillBeginsAndEndsItsDocument) {
  TFetch fetch(Server().Url("/empty"));
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  // There is no DocData, but DocBegin and DocEnd still come as a pair, so handlers can open and
  // close their document without a special case.
  EXPECT_EQ(fetch.Recorder.Sequence(), "HeaderBegin HeaderData* DocBegin DocEnd RequestDone");
  EXPECT_EQ(fetch.Client->RcvdCount(), 0);
}

TEST(CurlClientEvents, AClientCanBeUsedForASecondRequest) {
  TFetch fetch(Server().Url("/redirect/0"));
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  fetch.Client->URL = Server().Url("/type?body=second");
  // The recorder goes on writing to the same stream, so the "arrived" of the first request has to
  // be cleared.
  fetch.Recorder.Body.str("");
  fetch.Start();
  // WaitDone would return at once, since Done is already 1 from the first request.
  ASSERT_TRUE(RunUntil([&] { return fetch.Recorder.Done == 2; }));
  EXPECT_EQ(fetch.Recorder.Body.str(), "second");
  // The count starts again with each request: 6 for "second", not 7 + 6 = 13.
  EXPECT_EQ(fetch.Client->RcvdCount(), 6);
}

}  // namespace
}  // namespace quarvel::platform::test
