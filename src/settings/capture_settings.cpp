#include "settings/capture_settings.h"

#include <algorithm>

#include "base/comma_text.h"
#include "base/text_compare.h"
#include "settings/capture_text.h"
#include "settings/extraction_log.h"
#include "settings/new_session_form.h"
#include "settings/search_engines_form.h"

namespace quarvel::settings {
namespace {

constexpr int FallbackMaxThreads = 10;
constexpr int FallbackRequestTimeOut = 300;
constexpr int FallbackBigSitePageCount = 5000;
constexpr int FallbackExternalCount = 1;

// Search engines are the remaining case, also when neither of the other two buttons is checked.
state::SourceKind CheckedSource(const TNewSessionForm& form) {
  if (form.optWebSiteOrDirs.Checked()) return state::SourceKind::WebSite;
  if (form.optURLsFromFile.Checked()) return state::SourceKind::URLFile;
  return state::SourceKind::SearchEngines;
}

// The inputs of all source kinds are captured whichever is chosen; SourceKind tells them apart.
void CaptureStartSite(TNewSessionForm& form, ExtractionSettings& s) {
  s.SourceKind = CheckedSource(form);
  s.Search_Keyword = form.memKeywords.Lines();
  s.MainURL = form.cboMainUrl.Text();
  s.URLFileName = form.txtURLFileName.Text();
  s.Search_CountryIndex = form.CountryChoice().CountryIndex();
  // Folder names keep their case: file names on this system are case-sensitive.
  s.SaveInFolder = form.cboSaveFolder.Text();
  s.SaveDataInCSV = form.optSaveEMailsCSV.Checked();
  const TPageCountMode mode =
      CapturePageCountMode(form.chkGeneralProcessFirstPageOnly.Checked(),
                           form.txtProcessMaxPageVisit, form.txtSearchDepth, 0);
  s.ProcessOnlyFirstHTMLPage = mode.ProcessOnlyFirstHTMLPage;
  s.ProcessMaxPageVisit = mode.ProcessMaxPageVisit;
  s.Depth = mode.Depth;
  s.StayWithinFullURL = form.chkStayWithinFullUrl.Checked();
  s.ExtractEmail = form.chkExtractEmail.Checked();
  s.ExtractExternalURL = form.chkSaveExternalURLList.Checked();
  // Every index except 1 selects base URLs.
  s.ExtractExternalURL_BaseURL = form.cboSaveExternalURLListType.ItemIndex() != 1;
}

void CaptureExternalSites(TNewSessionForm& form, ExtractionSettings& s) {
  s.FollowExternalURL = form.chkFollowExternalURL.Checked();
  s.ExternalURL_SpideringMode = form.cboSpideringMode_ExternalSite.ItemIndex();
  s.SpiderExternalURLUnlimited = form.cboSpiderExternalURLLoop.ItemIndex() == 1;
  // Set before the call below, which takes it as its page-count switch. Of the resulting mode only
  // the page limit is used for external sites.
  s.ExternalURL_ProcessOnlyFirstHTMLPage = form.chkProcessFirstPageOnly_ExternalSite.Checked();
  const TPageCountMode mode = CapturePageCountMode(
      s.ExternalURL_ProcessOnlyFirstHTMLPage, form.txtProcessMaxPageVisit_External,
      form.txtSearchDepth_ExternalURL, FallbackExternalCount);
  // The depth of external sites is their depth edit's number in either mode: the move to an
  // external site applies it on its own.
  s.ExternalURL_Depth =
      WholeNumberOr(form.txtSearchDepth_ExternalURL.Text(), FallbackExternalCount);
  s.ExternalURL_ProcessMaxPageVisit = mode.ProcessMaxPageVisit;
  s.ExternalURL_StayWithinFullURL = form.chkStayWithinFullUrl_ExternalSite.Checked();
  s.ExternalURL_StopSiteOnFirstEMailFound = form.chkStopSiteOnFirstEMailFound.Checked();
  s.ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow =
      form.cboStopSiteOnFirstEmaiFound.ItemIndex() == 0;
  // Depends on FollowExternalURL, which is set at the top of this function.
  s.ExternalURL_GetBaseURLOnly = form.chkSpiderBaseURLOnly.Checked() && s.FollowExternalURL;
  s.ExternalURL_IgnoreCaseOfURLs = form.chkIgnoreCaseOfURLs.Checked();
  // Starts off; NextSiteSettings decides it for each following site.
  s.InteliSpidering = false;
}

void CaptureFilters(const TNewSessionForm& form, ExtractionSettings& s) {
  s.Filter_Data_Email_Include = CaptureTextList(form.memEmailIncludeFilter.Text());
  s.Filter_Data_Email_Exclude = CaptureTextList(form.memEmailExcludeFilter.Text());
  s.Filter_Text = CaptureTextList(form.memContainingText.Text());
  // Needs the list captured just above: a checked box with an empty list leaves the text filter
  // off.
  s.Filter_Text_ON = form.chkFileMustContain.Checked() && !s.Filter_Text.empty();
  s.Filter_Text_Mode = form.RadioGroup_TextFilter_Condition.ItemIndex();
  s.Filter_mem_DonotExtractSites = base::CommaText(form.mem_DonotExtractSites.Lines());
  s.DomainCheck = form.chkDomainCheck.Checked();
  s.DomainList.Assign(form.memDomainList.Lines());
  s.Filter_URL_Include = CaptureTextList(form.memIncludeFilter.Text());
  s.Filter_URL_Exclude = CaptureTextList(form.memExcludeFilter.Text());
}

void CaptureConnection(TNewSessionForm& form, ExtractionSettings& s) {
  // The limit caps only the upper end, so a larger number in the edit is lowered to
  // MaxThreadsLimit.
  s.MaxThreads = std::min(WholeNumberOr(form.txtMaximumThreads.Text(), FallbackMaxThreads),
                          state::MaxThreadsLimit);
  s.CheckRequestTimeOut = form.chkRequestTimeOutPeriod.Checked();
  s.RequestTimeOut = WholeNumberOr(form.txtRequestTimeOutPeriod.Text(), FallbackRequestTimeOut);
  s.StopBigBlackHoleSites = form.chkStopBigBlackHoleSites.Checked();
  const auto bigSitePages = WholeNumber(form.txtPageReadCountOfStopBigBlackHoleSites.Text());
  // The replacement is written back so that the form shows the number in force, 5000.
  if (!bigSitePages) {
    form.txtPageReadCountOfStopBigBlackHoleSites.SetText(
        std::to_string(FallbackBigSitePageCount));
  }
  s.PageReadCountOfStopBigBlackHoleSites = bigSitePages.value_or(FallbackBigSitePageCount);
  s.Agent = form.cboAgent.Text();
  s.BinaryFilesExtList = base::LowerAscii(form.txtBinaryFilesExtList.Text());
  s.ForceBackSlash = form.chkForceBackSlash.Checked();
  s.ShowAllErrorSites = form.chkShowAllErrorSites.Checked();
  s.ContactSearchAddress = form.txtContactSearchAddress.Text();
  s.UserName = form.txtUserName.Text();
  s.Password = form.txtPassword.Text();
  s.ConnectViaProxy = form.RProxyConnection.Checked();
  // Without a proxy connection the proxy fields keep their defaults, whatever the edits hold.
  if (s.ConnectViaProxy) {
    s.ProxyAddress = form.txtProxyAddress.Text();
    s.ProxyPort = form.txtProxyPort.Text();
    s.ProxyUserName = form.txtProxyUserName.Text();
    s.ProxyPassword = form.txtProxyPassword.Text();
  }
  s.HttpsReach = form.chkHttpsReach.Checked();
  s.CertificateFile = form.txtCertificateFile.Text();
}

void CaptureTodaysWeb(const TNewSessionForm& form, ExtractionSettings& s) {
  s.FullDecoding = form.chkFullDecoding.Checked();
  s.RefuseJunkAddresses = form.chkRefuseJunkAddresses.Checked();
  s.PoliteCrawling = form.chkPoliteCrawling.Checked();
  // A negative delay becomes 0.
  s.HostDelay = std::max(0, WholeNumberOr(form.txtHostDelay.Text(), 0));
  const int pageSize = WholeNumberOr(form.txtMaxPageSize.Text(), state::DefaultMaxPageSize);
  // A size below 1 means the default rather than the smallest size, while one above the limit is
  // lowered to the limit.
  s.MaxPageSize = pageSize < 1 ? state::DefaultMaxPageSize
                               : std::min(pageSize, state::MaxPageSizeLimit);
}

// What the moves to external sites take from the dialog, read after CaptureSettings has shown
// "1" in place of a page count that does not convert, as the site switch always found it.
TExternalSiteValues CaptureExternalSiteValues(TNewSessionForm& form) {
  TExternalSiteValues external;
  external.FollowExternalURL = form.chkFollowExternalURL.Checked();
  external.SpiderBaseURLOnly = form.chkSpiderBaseURLOnly.Checked();
  external.PageCount = form.chkProcessFirstPageOnly_ExternalSite.Checked();
  external.PageLimited =
      external.PageCount && form.txtProcessMaxPageVisit_External.Text() != "1";
  const TPageCountMode mode = CapturePageCountMode(
      external.PageCount, form.txtProcessMaxPageVisit_External, form.txtSearchDepth_ExternalURL,
      FallbackExternalCount);
  external.ProcessOnlyFirstHTMLPage = mode.ProcessOnlyFirstHTMLPage;
  external.ProcessMaxPageVisit = mode.ProcessMaxPageVisit;
  external.Depth = WholeNumberOr(form.txtSearchDepth_ExternalURL.Text(), FallbackExternalCount);
  external.StayWithinFullURL = form.chkStayWithinFullUrl_ExternalSite.Checked();
  external.Intelligent = form.cboSpideringMode_ExternalSite.ItemIndex() == 0;
  return external;
}

}  // namespace

// With pageCount on, "1" means first page only and the depth still comes from its edit; "25" gives
// depth 0 and a limit of 25 pages. Text that is no whole number is treated as one page, and the
// edit is set to "1" to match. With pageCount off only the depth is read. Fields not assigned on a
// path keep the defaults of TPageCountMode.
TPageCountMode CapturePageCountMode(bool pageCount, ui::Edit& maxPageVisit,
                                    const ui::Edit& depth, int depthFallback) {
  TPageCountMode mode;
  mode.ProcessOnlyFirstHTMLPage = pageCount && maxPageVisit.Text() == "1";
  if (pageCount && !mode.ProcessOnlyFirstHTMLPage) {
    mode.Depth = 0;
    if (const auto pages = WholeNumber(maxPageVisit.Text())) {
      mode.ProcessMaxPageVisit = *pages;
    } else {
      mode.ProcessMaxPageVisit = 1;
      mode.ProcessOnlyFirstHTMLPage = true;
      maxPageVisit.SetText("1");
    }
  } else {
    mode.Depth = WholeNumberOr(depth.Text(), depthFallback);
  }
  return mode;
}

// Fields that no section assigns keep the defaults of ExtractionSettings.
ExtractionSettings CaptureSettings(TNewSessionForm& form) {
  ExtractionSettings settings;
  CaptureStartSite(form, settings);
  CaptureExternalSites(form, settings);
  CaptureFilters(form, settings);
  CaptureConnection(form, settings);
  CaptureTodaysWeb(form, settings);
  return settings;
}

TRunRequest CaptureRunRequest(TNewSessionForm& form) {
  TRunRequest request;
  request.Settings = CaptureSettings(form);
  request.RunFolder = form.cboSaveFolder.Text();
  if (const TSearchEnginesForm* engines = form.SearchEngines()) {
    request.Engines = engines->Engines();
  }
  request.KeywordsEmpty = form.KeywordsEmpty();
  request.ExternalSites = CaptureExternalSiteValues(form);
  request.Logged = CaptureLoggedDialog(form);
  return request;
}

}  // namespace quarvel::settings
