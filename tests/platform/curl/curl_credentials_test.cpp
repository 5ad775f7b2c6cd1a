// Server credentials stay with their host; a real proxy with and without its credentials.
#include "client_fixture.h"
#include "support/tiny_proxy.h"

namespace quarvel::platform::test {
namespace {

using quarvel::testing::TestServer;
using quarvel::testing::TinyProxy;

// To be called before Start, so that the credentials are in place when the request is made.
void SetServerCredentials(state::THttpCli& client) {
  client.Username = TestServer::AuthUser;
  client.Password = TestServer::AuthPassword;
}

TEST(CurlClientCredentials, AreSentToTheirHost) {
  TFetch without(Server().Url("/auth"));
  without.Start();
  // A refused login is still a completed request: WaitDone succeeds, and the refusal shows in the
  // status code.
  ASSERT_TRUE(without.WaitDone());
  EXPECT_EQ(without.Client->StatusCode(), 401);

  TFetch with(Server().Url("/auth"));
  SetServerCredentials(*with.Client);
  with.Start();
  ASSERT_TRUE(with.WaitDone());
  EXPECT_EQ(with.Client->StatusCode(), 200);
  EXPECT_EQ(with.Recorder.Body.str(), "welcome");

  // A redirect on the same host keeps them.
  TFetch same(Server().Url("/redirect-to?url=/auth"));
  SetServerCredentials(*same.Client);
  same.Start();
  ASSERT_TRUE(same.WaitDone());
  EXPECT_EQ(same.Recorder.Body.str(), "welcome");
}

TEST(CurlClientCredentials, AreNotForwardedAcrossARedirectToAnotherHost) {
  // The same test server under another name. The different host name makes it another host for the
  // client, while both requests are recorded in one place.
  const std::string elsewhere = Server().UrlOnHost("localhost", "/headers");
  TFetch fetch(Server().Url("/redirect-to?url=" + elsewhere));
  SetServerCredentials(*fetch.Client);
  fetch.Start();
  ASSERT_TRUE(fetch.WaitDone());
  EXPECT_EQ(fetch.Client->StatusCode(), 200);

  const auto first = Server().RequestsTo("/redirect-to");
  ASSERT_FALSE(first.empty());
  // The first request must carry the header; otherwise its absence from the second would prove
  // nothing.
  EXPECT_TRUE(first.back().HasHeader("Authorization"));
  const auto second = Server().RequestsTo("/headers");
  ASSERT_FALSE(second.empty());
  EXPECT_TRUE(second.back().Host.starts_with("localhost")) << second.back().Host;
  EXPECT_FALSE(second.back().HasHeader("Authorization"));
  // The page sends back the headers it received, which gives a second look at the same fact, from
  // the client's side.
  EXPECT_EQ(fetch.Recorder.Body.str().find("Authorization"), std::string::npos);
}

TEST(CurlClientProxy, GoesThroughARealProxyWithCredentials) {
  TinyProxy proxy("proxyuser", "proxypass");
  // Returns a pointer because the recorder's handlers hold its address, so a TFetch must stay
  // where it was built. The credentials are set even when empty, which is the case without a
  // login.
  const auto through = [&](const std::string& user, const std::string& password) {
    auto fetch = std::make_unique<TFetch>(Server().Url("/page2.html"));
    fetch->Client->Proxy = proxy.Host();
    fetch->Client->ProxyPort = std::to_string(proxy.Port());
    fetch->Client->ProxyUsername = user;
    fetch->Client->ProxyPassword = password;
    fetch->Start();
    EXPECT_TRUE(fetch->WaitDone()) << proxy.Log();
    return fetch;
  };

  // The server is shared by the tests of this program, so its requests are counted as a
  // difference.
  const std::size_t before = Server().RequestsTo("/page2.html").size();
  const auto refused = through("", "");
  // 407 is the proxy's own answer. The unchanged count confirms that the request went no further.
  EXPECT_EQ(refused->Client->StatusCode(), 407) << proxy.Log();
  EXPECT_EQ(Server().RequestsTo("/page2.html").size(), before);

  const auto passed = through("proxyuser", "proxypass");
  EXPECT_EQ(passed->Client->StatusCode(), 200) << proxy.Log();
  EXPECT_NE(passed->Recorder.Body.str().find("sales@basic.example"), std::string::npos);
  const auto requests = Server().RequestsTo("/page2.html");
  // One more than at the start: the accepted request arrived once, and the refused one has not
  // turned up late.
  ASSERT_EQ(requests.size(), before + 1);
  // The proxy keeps its own credentials: the server never sees them.
  EXPECT_FALSE(requests.back().HasHeader("Proxy-Authorization"));
}

TEST(CurlClientProxy, AnEmptyProxyMeansADirectConnectionWhateverTheEnvironmentSays) {
  // A proxy variable that points nowhere would make the request fail if it were used.
  const std::string refused = Server().RefusedUrl();
  setenv("http_proxy", refused.c_str(), 1);
  TFetch fetch(Server().Url("/page2.html"));
  fetch.Start();
  // The result is kept so that the variable can be removed before the assertion, which may leave
  // the test early; otherwise it would stay set for the tests that follow. It has to remain set
  // until the request is done.
  const bool done = fetch.WaitDone();
  unsetenv("http_proxy");
  ASSERT_TRUE(done);
  EXPECT_EQ(fetch.Client->StatusCode(), 200);
}

}  // namespace
}  // namespace quarvel::platform::test
