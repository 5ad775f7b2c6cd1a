#pragma once
// TNewSessionForm: the modal dialog in which a run is set up. Created once at program start
// and reused, so its controls keep their state from one run to the next except where
// ResetForNewRun and the showing steps reset them.
//
// How the start of a run uses it:
//   form.ResetForNewRun();            // skipped while reopening a run
//   if (form.ShowModal() != ui::ModalResult::OK) return;
//   TRunRequest request = CaptureRunRequest(form);   // settings/capture_settings.h
// Confirming ("确定", btnOKClick) runs the checks, promotes the recent entries and closes with
// OK; closing either way stores the settings (SaveStoredSettings).

#include <string>

#include "settings/search_country.h"
#include "state/crawl_state.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/pages.h"
#include "ui/services.h"

namespace quarvel::settings {

class TSearchEnginesForm;
class TURLGeneratorForm;

class TNewSessionForm : public ui::Form {
 public:
  // rootDataFolder: the parent of every run folder, ending in "/". The crawl state supplies the
  // Reopening flag.
  TNewSessionForm(ui::Services& services, const state::CrawlState& state,
                  std::string rootDataFolder);

  // ---- Buttons at the bottom.
  ui::Button btnOK{this, "btnOK"};
  ui::Button btnCancel{this, "btnCancel"};
  ui::Button btnHelp{this, "btnHelp"};

  ui::PageControl PageControl1{this, "PageControl1"};
  ui::TabSheet TabSheet_General{this, "TabSheet_General", PageControl1};
  ui::TabSheet TabSheet_External{this, "TabSheet_External", PageControl1};
  ui::TabSheet TabSheet_EmailFilter{this, "TabSheet_EmailFilter", PageControl1};
  ui::TabSheet TabSheet_Domain{this, "TabSheet_Domain", PageControl1};
  ui::TabSheet TabSheet_Other{this, "TabSheet_Other", PageControl1};
  ui::TabSheet TabSheet_Connection{this, "TabSheet_Connection", PageControl1};
  // Never shown: their tabs are hidden at creation.
  ui::TabSheet TabSheet_Size{this, "TabSheet_Size", PageControl1};
  ui::TabSheet TabSheet_Login{this, "TabSheet_Login", PageControl1};
  ui::TabSheet TabSheet_Filter{this, "TabSheet_Filter", PageControl1};

  // ---- "常规": source, source inputs, start-site depth or page count, result file.
  ui::RadioButton optSearchEngines{this, "optSearchEngines", "Source"};
  ui::RadioButton optWebSiteOrDirs{this, "optWebSiteOrDirs", "Source"};
  ui::RadioButton optURLsFromFile{this, "optURLsFromFile", "Source"};
  ui::Label lblKeywords{this, "lblKeywords"};
  ui::Memo memKeywords{this, "memKeywords"};
  ui::Button btnSelectSearchEngines{this, "btnSelectSearchEngines"};
  ui::Label lblMainUrl{this, "lblMainUrl"};
  ui::ComboBox cboMainUrl{this, "cboMainUrl"};
  ui::Label lblURLFileName{this, "lblURLFileName"};
  ui::ComboBox txtURLFileName{this, "txtURLFileName"};
  ui::Button btnSelectURLFile{this, "btnSelectURLFile"};
  ui::Button btnURLGenerator{this, "btnURLGenerator"};
  ui::RadioButton optProcessMaxPageVisit{this, "optProcessMaxPageVisit", "GeneralMode"};
  ui::Edit txtSearchDepth{this, "txtSearchDepth"};
  ui::UpDown UpDown_SearchDepth{this, "UpDown_SearchDepth"};
  ui::Label lblStayWithinFullUrl{this, "lblStayWithinFullUrl"};
  ui::CheckBox chkStayWithinFullUrl{this, "chkStayWithinFullUrl"};
  ui::RadioButton optGeneralProcessFirstPageOnly{this, "optGeneralProcessFirstPageOnly",
                                                 "GeneralMode"};
  ui::Edit txtProcessMaxPageVisit{this, "txtProcessMaxPageVisit"};
  ui::UpDown UpDown_ProcessMaxPageVisit{this, "UpDown_ProcessMaxPageVisit"};
  // Hidden: the page-count choice that the capture reads.
  ui::CheckBox chkGeneralProcessFirstPageOnly{this, "chkGeneralProcessFirstPageOnly"};
  // Hidden with its group: the user cannot change it; a reopened run may set it.
  ui::CheckBox chkExtractEmail{this, "chkExtractEmail"};
  ui::Label lblSaveFolder{this, "lblSaveFolder"};
  ui::ComboBox cboSaveFolder{this, "cboSaveFolder"};
  ui::Button btnBrowseFolder{this, "btnBrowseFolder"};
  ui::RadioButton optSaveEMailsCSV{this, "optSaveEMailsCSV", "SaveFormat"};
  ui::RadioButton optSaveEMailsLineByLine{this, "optSaveEMailsLineByLine", "SaveFormat"};
  ui::Label lblSaveNote{this, "lblSaveNote"};

  // ---- "外部网站".
  ui::CheckBox chkFollowExternalURL{this, "chkFollowExternalURL"};
  ui::Label lblSpideringMode_ExternalSite{this, "lblSpideringMode_ExternalSite"};
  ui::ComboBox cboSpideringMode_ExternalSite{this, "cboSpideringMode_ExternalSite"};
  ui::Label lblSpiderExternalURLLoop{this, "lblSpiderExternalURLLoop"};
  ui::ComboBox cboSpiderExternalURLLoop{this, "cboSpiderExternalURLLoop"};
  ui::RadioButton optSearchDepth_ExternalURL{this, "optSearchDepth_ExternalURL", "ExternalMode"};
  ui::Edit txtSearchDepth_ExternalURL{this, "txtSearchDepth_ExternalURL"};
  ui::UpDown UpDown_SearchDepth_ExternalURL{this, "UpDown_SearchDepth_ExternalURL"};
  ui::RadioButton optProcessFirstPageOnly_ExternalSite{this, "optProcessFirstPageOnly_ExternalSite",
                                                       "ExternalMode"};
  ui::Edit txtProcessMaxPageVisit_External{this, "txtProcessMaxPageVisit_External"};
  ui::UpDown UpDown_ProcessMaxPageVisit_External{this, "UpDown_ProcessMaxPageVisit_External"};
  ui::Label lblPages_External{this, "lblPages_External"};
  // Hidden: the external page-count choice.
  ui::CheckBox chkProcessFirstPageOnly_ExternalSite{this, "chkProcessFirstPageOnly_ExternalSite"};
  ui::Label lblStayWithinFullUrl_ExternalSite{this, "lblStayWithinFullUrl_ExternalSite"};
  ui::CheckBox chkStayWithinFullUrl_ExternalSite{this, "chkStayWithinFullUrl_ExternalSite"};
  ui::CheckBox chkStopSiteOnFirstEMailFound{this, "chkStopSiteOnFirstEMailFound"};
  ui::ComboBox cboStopSiteOnFirstEmaiFound{this, "cboStopSiteOnFirstEmaiFound"};
  ui::CheckBox chkSpiderBaseURLOnly{this, "chkSpiderBaseURLOnly"};
  // Hidden.
  ui::CheckBox chkIgnoreCaseOfURLs{this, "chkIgnoreCaseOfURLs"};

  // ---- "Email 过滤".
  ui::Label lblEmailIncludeFilter{this, "lblEmailIncludeFilter"};
  ui::Memo memEmailIncludeFilter{this, "memEmailIncludeFilter"};
  ui::Label lblEmailExcludeFilter{this, "lblEmailExcludeFilter"};
  ui::Memo memEmailExcludeFilter{this, "memEmailExcludeFilter"};
  ui::Button btnSpamList{this, "btnSpamList"};
  ui::CheckBox chkFileMustContain{this, "chkFileMustContain"};
  ui::Memo memContainingText{this, "memContainingText"};
  ui::RadioGroup RadioGroup_TextFilter_Condition{this, "RadioGroup_TextFilter_Condition"};
  ui::Label lblDonotExtractSites{this, "lblDonotExtractSites"};
  ui::Memo mem_DonotExtractSites{this, "mem_DonotExtractSites"};
  ui::CheckBox chkFullDecoding{this, "chkFullDecoding"};
  ui::CheckBox chkRefuseJunkAddresses{this, "chkRefuseJunkAddresses"};

  // ---- "域".
  ui::CheckBox chkDomainCheck{this, "chkDomainCheck"};
  ui::Label lblDomainList{this, "lblDomainList"};
  ui::Memo memDomainList{this, "memDomainList"};
  ui::Button btnLoadDefaultDomains{this, "btnLoadDefaultDomains"};
  ui::Button btnSaveDomainList{this, "btnSaveDomainList"};
  ui::Label lblIncludeFilter{this, "lblIncludeFilter"};
  ui::Memo memIncludeFilter{this, "memIncludeFilter"};
  ui::Label lblExcludeFilter{this, "lblExcludeFilter"};
  ui::Memo memExcludeFilter{this, "memExcludeFilter"};
  ui::CheckBox chkCheckFileDateTime{this, "chkCheckFileDateTime"};
  ui::Label lblLastDate{this, "lblLastDate"};
  ui::Edit txtLastDate{this, "txtLastDate"};
  ui::Label lblLastTime{this, "lblLastTime"};
  ui::Edit txtLastTime{this, "txtLastTime"};

  // ---- "其他".
  ui::Label lblMaximumThreads{this, "lblMaximumThreads"};
  ui::Edit txtMaximumThreads{this, "txtMaximumThreads"};
  ui::UpDown UpDown_MaximumThreads{this, "UpDown_MaximumThreads"};
  ui::CheckBox chkRequestTimeOutPeriod{this, "chkRequestTimeOutPeriod"};
  ui::Edit txtRequestTimeOutPeriod{this, "txtRequestTimeOutPeriod"};
  ui::UpDown UpDown_RequestTimeOutPeriod{this, "UpDown_RequestTimeOutPeriod"};
  ui::Label lblRequestTimeOutSeconds{this, "lblRequestTimeOutSeconds"};
  ui::CheckBox chkStopBigBlackHoleSites{this, "chkStopBigBlackHoleSites"};
  ui::Edit txtPageReadCountOfStopBigBlackHoleSites{this, "txtPageReadCountOfStopBigBlackHoleSites"};
  ui::Label lblPageReadCountPages{this, "lblPageReadCountPages"};
  ui::CheckBox chkSaveExternalURLList{this, "chkSaveExternalURLList"};
  ui::ComboBox cboSaveExternalURLListType{this, "cboSaveExternalURLListType"};
  ui::Label lblAgent{this, "lblAgent"};
  ui::ComboBox cboAgent{this, "cboAgent"};
  ui::Label lblBinaryFilesExtList{this, "lblBinaryFilesExtList"};
  ui::Edit txtBinaryFilesExtList{this, "txtBinaryFilesExtList"};
  // The search service that answers the contact queries of the intelligent mode ("http://host/");
  // empty: no contact queries.
  ui::Label lblContactSearchAddress{this, "lblContactSearchAddress"};
  ui::Edit txtContactSearchAddress{this, "txtContactSearchAddress"};
  // Hidden.
  ui::CheckBox chkForceBackSlash{this, "chkForceBackSlash"};
  ui::CheckBox chkShowAllErrorSites{this, "chkShowAllErrorSites"};
  ui::CheckBox chkPoliteCrawling{this, "chkPoliteCrawling"};
  ui::Label lblHostDelay{this, "lblHostDelay"};
  ui::Edit txtHostDelay{this, "txtHostDelay"};
  ui::Label lblHostDelayUnit{this, "lblHostDelayUnit"};
  ui::Label lblMaxPageSize{this, "lblMaxPageSize"};
  ui::Edit txtMaxPageSize{this, "txtMaxPageSize"};
  ui::Label lblMaxPageSizeUnit{this, "lblMaxPageSizeUnit"};

  // ---- "连接".
  ui::Label lblLoginNote{this, "lblLoginNote"};
  ui::Label lblUserName{this, "lblUserName"};
  ui::Edit txtUserName{this, "txtUserName"};
  ui::Label lblPassword{this, "lblPassword"};
  ui::Edit txtPassword{this, "txtPassword"};
  ui::RadioButton RDirectConnection{this, "RDirectConnection", "Connection"};
  ui::RadioButton RProxyConnection{this, "RProxyConnection", "Connection"};
  ui::Label lblProxyAddress{this, "lblProxyAddress"};
  ui::Edit txtProxyAddress{this, "txtProxyAddress"};
  ui::Label lblProxyPort{this, "lblProxyPort"};
  ui::Edit txtProxyPort{this, "txtProxyPort"};
  ui::Label lblProxyUserName{this, "lblProxyUserName"};
  ui::Edit txtProxyUserName{this, "txtProxyUserName"};
  ui::Label lblProxyPassword{this, "lblProxyPassword"};
  ui::Edit txtProxyPassword{this, "txtProxyPassword"};
  ui::CheckBox chkHttpsReach{this, "chkHttpsReach"};
  ui::Label lblCertificateFile{this, "lblCertificateFile"};
  ui::Edit txtCertificateFile{this, "txtCertificateFile"};

  // ---- Life cycle.
  // Before each new run (not a reopen).
  void ResetForNewRun();
  // The showing steps; runs as OnShow.
  void FormShow();

  // ---- Handlers (the enable and visibility rules, one per trigger).
  void SourceOptionClick();
  void optGeneralModeClick();
  void chkGeneralProcessFirstPageOnlyClick();
  void chkFollowExternalURLClick();
  void cboSpideringMode_ExternalSiteChange();
  void optExternalModeClick();
  void chkProcessFirstPageOnly_ExternalSiteClick();
  void chkStopSiteOnFirstEMailFoundClick();
  void chkSaveExternalURLListClick();
  void chkSpiderBaseURLOnlyClick();
  void chkStopBigBlackHoleSitesClick();
  void chkRequestTimeOutPeriodClick();
  void ConnectionOptionClick();
  void chkFileMustContainClick();
  void chkCheckFileDateTimeClick();
  void chkPoliteCrawlingClick();
  void cboMainUrlChange();
  void memKeywordsChange();
  void txtURLFileNameChange();
  void PageControl1Change();
  // A key pressed in the keyword memo; false when the key is cancelled (";" and ",").
  bool memKeywordsKeyDown(char32_t key);
  void btnSpamListClick();
  void btnLoadDefaultDomainsClick();
  void btnSaveDomainListClick();
  void btnBrowseFolderClick();
  void btnSelectURLFileClick();
  void btnURLGeneratorClick();
  void btnHelpClick();
  // "选择搜索引擎": the search-engine dialog, modally.
  void btnSelectSearchEnginesClick();
  void btnOKClick();
  // What "确定" does before it closes the dialog: the checks (a failed one says why and keeps the
  // dialog as it is), then the derived settings and the recent entries. False when refused.
  // quarvel-cli confirms its values so, without a window.
  bool Confirm();

  // ---- Helpers other parts of the program use.
  // The run only collects URLs: search engines with the URL list on and e-mails off.
  bool UrlOnlySearch() const;
  bool KeywordsEmpty() const;
  const std::string& RootDataFolder() const { return rootDataFolder_; }
  TSearchCountryChoice& CountryChoice() const { return *countryChoice_; }
  // The search-engine dialog, created beside this one at program start (this dialog does not
  // own it): it chooses the country from then on, and "选择搜索引擎" opens it.
  void SetSearchEngines(TSearchEnginesForm& engines);
  // Null until SetSearchEngines.
  const TSearchEnginesForm* SearchEngines() const { return searchEngines_; }
  // "URL 生成": enabled once the program supplies the generator it creates at start.
  void SetURLGenerator(TURLGeneratorForm& generator);

 private:
  void CreateComponents();
  void DeriveFolderForSource();
  void DeriveSiteFolder();
  std::string PlainStartAddress() const;
  void DeriveKeywordFolder();
  void DeriveFileFolder();
  void UpdatePageMarkers();
  void UpdateExternalPageMarker();
  // The first failing confirmation check as its message and control; empty when all pass.
  bool FailsCheck(std::string& message, ui::Component*& control);
  // A failed check keeps the dialog open: its message, then its page, or the focus on its
  // control when that page is the active one.
  void Refuse(const std::string& message, ui::TabSheet& page, ui::Component& control);
  void ForceStartAddressSlash();
  void TakeUserInfoFromStartAddress();
  bool Reopening() const { return state_.Reopening; }

  const state::CrawlState& state_;
  std::string rootDataFolder_;
  TStoredCountryChoice storedCountry_;
  TSearchCountryChoice* countryChoice_ = &storedCountry_;
  TSearchEnginesForm* searchEngines_ = nullptr;
  std::function<void(const std::string&)> openHelpTopic_;
  TURLGeneratorForm* urlGenerator_ = nullptr;
};

}  // namespace quarvel::settings
