// What a hostile or careless site can put in a link, and servers that hold a download: the
// server password stays with the start site's server, a link that only begins with the site's
// text stays outside it, user information of the start address is written nowhere, and the
// client ends downloads that drip.
//
// Sites with real host names are reached through a test server acting as the run's proxy.

#include <algorithm>
#include <fstream>

#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

class HostileLinksTest : public ProxiedRunTest {
 protected:
  static void FollowSiteBySite(TValues& values) {
    values.insert(values.end(), {{"chkFollowExternalURL", "1"},
                                 {"cboSpideringMode_ExternalSite", "1"},
                                 {"optSearchDepth_ExternalURL", "1"},
                                 {"txtSearchDepth_ExternalURL", "0"}});
  }
  static bool Holds(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
  }
};

TEST_F(HostileLinksTest, ServerPasswordGoesToTheStartServerAndItsWwwTwinOnly) {
  HostPage("shop.com", "index.html",
           "<a href=\"http://www.shop.com/twin.html\">t</a> "
           "<a href=\"http://shwww.op.com/x.html\">x</a> "
           "<a href=\"http://shop.com:8080/port.html\">p</a>");
  HostPage("www.shop.com", "twin.html", "twin@shop.com");
  HostPage("shwww.op.com", "x.html", "x@op.com");
  HostPage("shop.com", "port.html", "port@shop.com");
  TValues values = ThroughProxy("http://shop.com/");
  values.insert(values.end(), {{"txtUserName", "spider"}, {"txtPassword", "s3cret"}});
  FollowSiteBySite(values);
  StartAndFinish(values);

  const std::vector<std::string> hosts = HostsRequested();
  for (const char* host : {"shop.com", "www.shop.com", "shwww.op.com", "shop.com:8080"}) {
    EXPECT_TRUE(Holds(hosts, host)) << host;
  }
  const std::string password = testing::TestServer::BasicAuthorization("spider", "s3cret");
  for (const auto& request : proxy.Requests()) {
    const bool startServer = request.Host == "shop.com" || request.Host == "www.shop.com";
    EXPECT_EQ(request.Header("Authorization"), startServer ? password : "") << request.Host;
  }
}

TEST_F(HostileLinksTest, LinkThatOnlyBeginsWithTheSiteIsNoPageOfIt) {
  HostPage("shop.com", "index.html",
           "<a href=\"http://shop.com.evil.net/z.html\">z</a> "
           "<a href=\"http://shop.com@evil.net/u.html\">u</a> home@shop.com");
  HostPage("shop.com.evil.net", "z.html", "z@evil.net");
  HostPage("evil.net", "u.html", "u@evil.net");
  StartAndFinish(ThroughProxy("http://shop.com/"));

  EXPECT_EQ(HostsRequested(), std::vector<std::string>{"shop.com"});
  // (The page text itself holds "shop.com@evil.net", which has the shape of an address.)
  EXPECT_EQ(EmailColumn(), (std::vector<std::string>{"shop.com@evil.net", "home@shop.com"}));
}

TEST_F(HostileLinksTest, UserInformationNamesNoHost) {
  TSite& start = AddSite("start");
  TSite& other = AddSite("other");
  const std::string sneaky = "http://127.0.0.1:" + std::to_string(start.Server.Port()) +
                             "@127.0.0.1:" + std::to_string(other.Server.Port()) +
                             "/userinfo.html";
  start.Page("index.html", "<a href=\"" + sneaky + "\">u</a> home@start.com");
  other.Page("userinfo.html", "taken@other.com");
  StartAndFinish(SiteRun(start.Root(), 2, RunFolder()));

  EXPECT_TRUE(other.Server.Requests().empty());
  EXPECT_EQ(EmailFile(), Lines({"home@start.com", ""}));
}

TEST_F(HostileLinksTest, UserInformationOfTheStartAddressBecomesTheLogInAndIsWrittenNowhere) {
  HostPage("shop.com", "index.html", "<a href=\"more.html\">m</a> info@shop.com");
  HostPage("shop.com", "more.html", "more@shop.com");
  TValues values = ThroughProxy("http://me:pw@shop.com/");
  // The folder is the one the dialog names after the address.
  std::erase_if(values, [](const auto& v) { return v.first == "cboSaveFolder"; });
  values.push_back({"optSaveEMailsCSV", "1"});
  StartAndFinish(values);

  const std::string folder = State().DownloadSession.SaveInFolder;
  EXPECT_EQ(folder, RunFolder("shop.com") + "/");
  EXPECT_EQ(ReadFile(folder + "EMail.txt"),
            Lines({"\"http://shop.com/\",\"info@shop.com\"",
                   "\"http://shop.com/more.html\",\"more@shop.com\""}));
  EXPECT_EQ(form->txtUserName.Text(), "me");
  EXPECT_EQ(form->txtPassword.Text(), "pw");
  EXPECT_EQ(form->cboMainUrl.Text(), "http://shop.com/");
  for (const std::string& recent : form->cboMainUrl.Items()) {
    EXPECT_EQ(recent.find("me:pw"), std::string::npos) << recent;
  }
  ASSERT_EQ(proxy.Requests().size(), 2u);
  for (const auto& request : proxy.Requests()) {
    EXPECT_EQ(request.Header("Authorization"),
              testing::TestServer::BasicAuthorization("me", "pw"));
  }
}

// The engine's own check looks every 30 seconds at a clock that is frozen here: only the
// client's limits can end these downloads.
TEST_F(HostileLinksTest, ClientEndsDownloadsThatDripOrHangAfterTheTimeOut) {
  TSite& site = AddSite("slow");
  site.Page("index.html", "<a href=\"/drip?bytes=400&amp;ms=250\">d</a> "
                          "<a href=\"/hang?x=1\">h</a> here@slow.com");
  TValues values = SiteRun(site.Root(), 3, RunFolder());
  values.insert(values.end(), {{"chkRequestTimeOutPeriod", "1"}, {"txtRequestTimeOutPeriod", "2"}});
  StartAndFinish(values);

  EXPECT_EQ(EmailFile(), Lines({"here@slow.com", ""}));
  ASSERT_TRUE(WaitUntil([&] { return site.Server.DripsSent().size() == 1; }));
  // Four bytes a second for the whole 400 would take 100 s; the client hung up after ~2 s.
  EXPECT_LT(site.Server.DripsSent().front(), 100u);
  EXPECT_EQ(site.Server.RequestsTo("/hang").size(), 1u);
}

}  // namespace
}  // namespace quarvel::e2e
