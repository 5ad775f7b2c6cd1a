#include "state/crawl_state.h"

#include <gtest/gtest.h>

namespace quarvel::state {
namespace {

std::vector<UrlList*> RunLists(CrawlState& state) {
  TSitePending& u = state.Unwritten;
  return {&u.PendingEmails, &u.PendingEmailSources, &u.PendingURLs};
}

// A state as a finished run leaves it: every field of the record away from its reset value.
CrawlState UsedState() {
  CrawlState state;
  TDownloadSession& s = state.DownloadSession;
  s.MainURL = "http://a.example/";
  s.SaveInFolder = "/data/a/";
  s.RunningThreads = 4;
  for (UrlList* list : RunLists(state)) list->Add("entry");
  ExtractionSettings settings;
  settings.MaxThreads = 25;
  settings.Agent = "Custom";
  settings.ExtractEmail = true;
  state.Settings = std::make_shared<const ExtractionSettings>(settings);
  state.SiteFrontier.Append("http://a.example/x.htm");
  state.Frontier.AddSite("http://b.example/");
  state.ResponseSeen = 12345;
  return state;
}

TEST(CrawlState, ResetRunStateGivesTheValuesBeforeCapture) {
  CrawlState state = UsedState();
  ResetRunState(state);
  const TDownloadSession& s = state.DownloadSession;
  EXPECT_EQ(state.Settings->Agent, "Mozilla/3.0 (compatible)");
  EXPECT_EQ(state.Settings->ProxyPort, "80");
  EXPECT_EQ(state.Settings->MaxThreads, 10);
  EXPECT_FALSE(state.Settings->ExtractEmail);
  EXPECT_EQ(s.MainURL, "");
  EXPECT_EQ(s.SaveInFolder, "");
  EXPECT_EQ(s.RunningThreads, 0);
  for (UrlList* list : RunLists(state)) EXPECT_TRUE(list->Empty());
  EXPECT_TRUE(state.SiteFrontier.Queue().Empty());
  EXPECT_TRUE(state.SiteFrontier.Seen().Empty());
  EXPECT_EQ(state.SiteFrontier.QueuedCount(), 0);
}

TEST(CrawlState, ResponseSeenAndTheExternalSitesSurviveAReset) {
  CrawlState state = UsedState();
  ResetRunState(state);
  EXPECT_EQ(state.ResponseSeen, 12345);
  // Emptied by the run start itself, never by the reset.
  EXPECT_EQ(state.Frontier.Sites().Count(), 1u);
}

}  // namespace
}  // namespace quarvel::state
