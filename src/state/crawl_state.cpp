#include "state/crawl_state.h"

namespace quarvel::state {

void FreeRunLists(CrawlState& state) {
  TDownloadSession& s = state.DownloadSession;
  for (UrlList* list : {&s.URLQueue, &s.AllURLList, &s.PendingEmails, &s.PendingEmailSources,
                        &s.PendingURLs, &s.InteliSpiderHosts, &s.Filter_URL_Include,
                        &s.Filter_URL_Exclude, &s.Filter_Data_Email_Exclude,
                        &s.Filter_Data_Email_Include, &s.Filter_Text}) {
    list->Clear();
  }
}

void ResetRunState(CrawlState& state) {
  TDownloadSession& s = state.DownloadSession;
  s.MainURL.clear();
  s.SaveInFolder.clear();
  s.FileTypeFilter.clear();
  s.UserName.clear();
  s.Password.clear();
  s.ProxyUserName.clear();
  s.ProxyPassword.clear();
  s.ProxyAddress.clear();
  s.FileTypeFilterOn = false;
  s.AllFileTypes = false;
  s.ExtractEmail = false;
  s.StayWithinFullURL = false;
  s.Depth = 0;
  s.PagesReadThisSite = 0;
  s.QueuedCount = 0;
  s.BytesReadThisSite = 0;
  s.ProcessMaxPageVisit = 0;
  s.RunningThreads = 0;
  s.Agent = "Mozilla/3.0 (compatible)";
  s.ProxyPort = "80";
  s.MaxThreads = 10;
  FreeRunLists(state);
}

}  // namespace quarvel::state
