#include "state/crawl_state.h"

#include <gtest/gtest.h>

namespace quarvel::state {
namespace {

std::vector<UrlList*> RunLists(TDownloadSession& s) {
  return {&s.URLQueue,          &s.AllURLList,         &s.PendingEmails,
          &s.PendingEmailSources, &s.PendingURLs,      &s.InteliSpiderHosts,
          &s.Filter_URL_Include, &s.Filter_URL_Exclude, &s.Filter_Data_Email_Exclude,
          &s.Filter_Data_Email_Include, &s.Filter_Text};
}

// A state as a finished run leaves it: every field of the record away from its reset value.
CrawlState UsedState() {
  CrawlState state;
  TDownloadSession& s = state.DownloadSession;
  s.MainURL = "http://a.example/";
  s.SaveInFolder = "/data/a/";
  s.FileTypeFilter = ".zip";
  s.FileTypeFilterOn = s.AllFileTypes = s.ExtractEmail = s.StayWithinFullURL = true;
  s.Depth = 3;
  s.PagesReadThisSite = 12;
  s.QueuedCount = 40;
  s.BytesReadThisSite = 5'000'000'000;
  s.ProcessMaxPageVisit = 9;
  s.RunningThreads = 4;
  s.Agent = "Custom";
  s.UserName = "u";
  s.Password = "p";
  s.ProxyUserName = "pu";
  s.ProxyPassword = "pp";
  s.ProxyAddress = "proxy.local";
  s.ProxyPort = "3128";
  s.MaxThreads = 25;
  for (UrlList* list : RunLists(s)) list->Add("entry");
  state.ResponseSeen = 12345;
  state.ExternalSiteList.Add("http://b.example/");
  return state;
}

TEST(CrawlState, ResetRunStateGivesTheValuesBeforeCapture) {
  CrawlState state = UsedState();
  ResetRunState(state);
  const TDownloadSession& s = state.DownloadSession;
  EXPECT_EQ(s.Agent, "Mozilla/3.0 (compatible)");
  EXPECT_EQ(s.ProxyPort, "80");
  EXPECT_EQ(s.MaxThreads, 10);
  for (const std::string* text : {&s.MainURL, &s.SaveInFolder, &s.FileTypeFilter, &s.UserName,
                                  &s.Password, &s.ProxyUserName, &s.ProxyPassword, &s.ProxyAddress})
    EXPECT_EQ(*text, "");
  EXPECT_FALSE(s.FileTypeFilterOn || s.AllFileTypes || s.ExtractEmail || s.StayWithinFullURL);
  EXPECT_EQ(s.Depth, 0);
  EXPECT_EQ(s.PagesReadThisSite, 0);
  EXPECT_EQ(s.QueuedCount, 0);
  EXPECT_EQ(s.BytesReadThisSite, 0);
  EXPECT_EQ(s.ProcessMaxPageVisit, 0);
  EXPECT_EQ(s.RunningThreads, 0);
  for (UrlList* list : RunLists(state.DownloadSession)) EXPECT_TRUE(list->Empty());
}

TEST(CrawlState, ResponseSeenAndTheLongLivedListsSurviveAReset) {
  CrawlState state = UsedState();
  FreeRunLists(state);
  ResetRunState(state);
  EXPECT_EQ(state.ResponseSeen, 12345);
  // Emptied by the run start itself, never recreated by the reset.
  EXPECT_EQ(state.ExternalSiteList.Count(), 1u);
}

TEST(CrawlState, FreeRunListsEmptiesEveryListOfTheRecord) {
  CrawlState state = UsedState();
  FreeRunLists(state);
  for (UrlList* list : RunLists(state.DownloadSession)) {
    EXPECT_TRUE(list->Empty());
    EXPECT_FALSE(list->Contains("ENTRY"));
  }
  EXPECT_EQ(state.DownloadSession.MaxThreads, 25);  // only the lists
}

}  // namespace
}  // namespace quarvel::state
