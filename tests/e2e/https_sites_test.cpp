// Sites on HTTPS: a real TLS server on 127.0.0.1 with a certificate of a test authority that the
// run trusts through its certificate file.

#include <algorithm>

#include "run_fixture.h"
#include "support/test_authority.h"

namespace quarvel::e2e {
namespace {

class HttpsTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    authority = std::make_unique<testing::TTestAuthority>(temp / "authority");
  }

  // A site whose links are all https:// and absolute.
  TSite& SecureSite(const testing::TTlsFiles& files) {
    TSite& site = AddTlsSite("secure", files);
    site.Page("index.html", "<a href=\"" + site.Url("/a.html") + "\">a</a> home@secure.com");
    site.Page("a.html", "<a href=\"" + site.Url("/b/c.html") + "\">c</a>"
                        " <a href=\"mailto:a@secure.com\">mail</a>");
    site.Page("b/c.html", "cc@secure.com");
    return site;
  }

  TValues HttpsRun(const std::string& url, const std::string& reach) const {
    TValues values = SiteRun(url, 2, RunFolder());
    values.insert(values.end(), {{"optSaveEMailsCSV", "1"},
                                 {"chkHttpsReach", reach},
                                 {"txtCertificateFile", authority->CertificateFile()}});
    return values;
  }

  static std::vector<std::string> Paths(const TSite& site) {
    std::vector<std::string> paths;
    for (const auto& request : site.Server.Requests()) paths.push_back(request.Path);
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  std::unique_ptr<testing::TTestAuthority> authority;
};

TEST_F(HttpsTest, AnHttpsSiteIsCrawledCompletelyWithTheOptionAndNotAtAllWithout) {
  const TSite& site = SecureSite(authority->ServerFiles());
  StartAndFinish(HttpsRun(site.Root(), "1"));
  EXPECT_EQ(Paths(site), (std::vector<std::string>{"/", "/a.html", "/b/c.html"}));
  // The rows show the pages as the site has them.
  EXPECT_EQ(EmailFile(), Lines({"\"" + site.Url("/") + "\",\"home@secure.com\"",
                                "\"" + site.Url("/a.html") + "\",\"a@secure.com\"",
                                "\"" + site.Url("/b/c.html") + "\",\"cc@secure.com\""}));

  // Without the option the start page is read and none of its https:// links.
  StartAndFinish(HttpsRun(site.Root(), "0"));
  EXPECT_EQ(Paths(site), (std::vector<std::string>{"/", "/", "/a.html", "/b/c.html"}));
}

TEST_F(HttpsTest, APlainStartAddressRedirectedToHttpsIsFollowed) {
  const TSite& secure = SecureSite(authority->ServerFiles());
  TSite& plain = AddSite("plain");
  StartAndFinish(HttpsRun(plain.Url("/redirect-to?url=" + secure.Root()), "1"));
  EXPECT_NE(EmailFile().find("home@secure.com"), std::string::npos) << EmailFile();
  EXPECT_EQ(secure.Server.RequestsTo("/").size(), 1u);
}

TEST_F(HttpsTest, ACertificateOfAnotherAuthorityLandsTheSiteAmongTheInactiveOnes) {
  const testing::TTestAuthority other(temp / "other");
  const TSite& site = SecureSite(other.ServerFiles());
  // The URL log is read as its lines come.
  std::vector<std::string> log;
  Engine().Events().LogLine.Connect([&](const std::string& line) { log.push_back(line); });
  StartAndFinish(HttpsRun(site.Root(), "1"));
  EXPECT_EQ(EmailFile(), "");
  EXPECT_EQ(main->ListBox_InactiveSites.Items(),
            std::vector<std::string>{"http://127.0.0.1:" + std::to_string(site.Server.Port()) + "/"});
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.starts_with("HTTPS 连接失败: " + site.Root());
  })) << ::testing::PrintToString(log);
}

// A start site whose certificate fails reached no server: the run ends so, and the URL log keeps
// the reason after the end.
TEST_F(HttpsTest, AStartSiteWhoseCertificateFailsEndsARunThatReachedNoServer) {
  const testing::TTestAuthority other(temp / "other");
  const TSite& site = SecureSite(other.ServerFiles());
  StartAndFinish(HttpsRun(site.Root(), "1"));
  EXPECT_FALSE(Engine().Completed());
  const std::vector<std::string> log = UrlLog();
  ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_TRUE(log[0].starts_with("HTTPS 连接失败: " + site.Root() + " (")) << log[0];
  EXPECT_EQ(log[1], "连接网站时出现错误: " + SiteRootOfRun());
  EXPECT_FALSE(Exists(RunFolder()));
  EXPECT_TRUE(services.ShellOpened().empty());
}

// The site switches empty the URL log; the end of the run shows its failed connections again
// below "提取已完成!".
TEST_F(HttpsTest, TheFailedConnectionsOfARunStayInTheUrlLogBelowItsEnd) {
  const testing::TTestAuthority other(temp / "other");
  const TSite& secure = SecureSite(other.ServerFiles());
  TSite& start = AddSite("start");
  start.Page("index.html", "<a href=\"" + secure.Root() + "\">s</a> home@start.com");
  TValues values = HttpsRun(start.Root(), "1");
  values.emplace_back("chkFollowExternalURL", "1");
  StartAndFinish(values);
  EXPECT_TRUE(Engine().Completed());
  const std::vector<std::string> log = UrlLog();
  ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "提取已完成!");
  EXPECT_TRUE(log[1].starts_with("HTTPS 连接失败: " + secure.Root() + " (")) << log[1];
}

}  // namespace
}  // namespace quarvel::e2e
