// A site that mixes good pages with every kind of misbehaving endpoint: the run completes,
// keeps every address of the good pages, and leaves no client behind.

#include <algorithm>

#include "run_fixture.h"

namespace quarvel::e2e {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(text.substr(from, at - from));
  }
  return lines;
}

TEST_F(RunTest, MisbehavingEndpointsNeverStopTheRunOrLoseAnAddress) {
  TSite& site = AddSite("mixed");
  // Query strings keep the resolver from taking the endpoints for folders.
  const std::vector<std::string> endpoints = {
      "/slow?chunks=10&ms=20", "/hang?x=1",          "/stall?x=1",    "/huge?mb=10",
      "/truncated?x=1",        "/redirect/3?x=1",    "/loop?x=1",     "/status/500?x=1",
      "/type?ct=application/octet-stream&body=zz",   "/gzip?x=1",     "/empty?x=1"};
  std::string body = "<a href=\"good1.html\">g</a> index@mixed.com";
  for (const auto& endpoint : endpoints) body += " <a href=\"" + endpoint + "\">e</a>";
  body += " <a href=\"good2.html\">g</a> <a href=\"" + site.Server.ResetUrl() + "\">r</a>";
  site.Page("index.html", body);
  site.Page("good1.html", "good1@mixed.com");
  site.Page("good2.html", "good2@mixed.com");

  TValues values = SiteRun(site.Root(), 5, RunFolder());
  // The resetting endpoint listens on a port of its own: it is visited as an external site.
  values.insert(values.end(), {{"chkFollowExternalURL", "1"},
                               {"cboSpideringMode_ExternalSite", "1"},
                               {"optSearchDepth_ExternalURL", "1"}});
  Start(values);
  // Everything but the two silent endpoints ends by itself; the idle check ends those.
  const auto silentOnly = [&] {
    if (main->ClientList.size() != 2 || !Engine().Frontier().Queue().Empty()) return false;
    return std::all_of(main->ClientList.begin(), main->ClientList.end(), [&](const auto& c) {
      return c->URL == site.Url("/hang?x=1") || c->URL == site.Url("/stall?x=1");
    });
  };
  ASSERT_TRUE(WaitUntil(silentOnly));
  // The speed shows the bytes of the last interval, then nothing while the downloads hang.
  Engine().Timer_DataTransferSpeedTimer();
  EXPECT_NE(main->txtTransferSpeed.Text(), "0.0 Kbps");
  Engine().Timer_DataTransferSpeedTimer();
  EXPECT_EQ(main->txtTransferSpeed.Text(), "0.0 Kbps");
  services.AdvanceClock(std::chrono::seconds(61));
  Engine().Timer_CheckRequestStatusTimer();
  WaitForEnd();

  std::vector<std::string> lines = SplitLines(EmailFile());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.back(), "");
  lines.pop_back();
  std::sort(lines.begin(), lines.end());
  // The compressed page's address shows that its body was decoded.
  EXPECT_EQ(lines, (std::vector<std::string>{"good1@mixed.com", "good2@mixed.com",
                                             "index@mixed.com", "packed@example.com"}));
  EXPECT_EQ(UrlLog().back(), "提取已完成!");
  // Each endpoint was asked once; the huge body was cut at the cap.
  for (const char* path : {"/slow", "/hang", "/stall", "/huge", "/truncated", "/gzip"}) {
    EXPECT_EQ(site.Server.RequestsTo(path).size(), 1u) << path;
  }
  EXPECT_LT(State().TotalBytesReceived, 1024 * 1024);
}

}  // namespace
}  // namespace quarvel::e2e
