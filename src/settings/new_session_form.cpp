#include "settings/new_session_form.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "analysis/tls_links.h"
#include "analysis/url_model.h"
#include "base/file_utils.h"
#include "base/text_compare.h"
#include "base/text_utils.h"
#include "settings/capture_text.h"
#include "settings/data_folder_names.h"
#include "settings/domain_list.h"
#include "settings/number_checks.h"
#include "settings/recent_lists.h"
#include "settings/search_engines_form.h"
#include "settings/stored_settings.h"
#include "settings/url_generator_form.h"
#include "ui/help.h"

namespace quarvel::settings {
namespace {

namespace fs = std::filesystem;

// Five domains of spam-reporting and abuse services, then the local parts and words that mark
// addresses nobody wants to write to.
const std::vector<std::string>& SpamList() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid for callers.
  static const std::vector<std::string> list = {
      "spamcop.net", "spamhaus.org", "abuse.net", "abuseat.org", "surbl.org",
      "abuse", "postmaster", "root", "junk", "daemon", "mailer-daemon", "admin", "hostmaster",
      "spam", "remove", "spamcop", "removeme", "postmstr", "administration", "antispam",
      "nospam", ".gov", "fraud", "security", "cops", "test"};
  return list;
}

// Formats in local time. strftime returns the number of characters written, without the
// terminator, or 0 when the text does not fit, so a format too long for the 64-byte buffer would
// give an empty string. The longest format here, date and time, needs 19 characters.
std::string FormatNow(std::chrono::system_clock::time_point now, const char* format) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

// The system's short date, long time and default date-time forms.
constexpr const char* ShortDateFormat = "%Y-%m-%d";
constexpr const char* LongTimeFormat = "%H:%M:%S";
constexpr const char* DateTimeFormat = "%Y-%m-%d %H:%M:%S";

// Text made only of white space counts as empty, so a memo with nothing but blank lines is neither
// a keyword list nor a filter.
bool HoldsNonBlank(const std::string& text) { return !base::Trim(text).empty(); }

// The error_code overload keeps a missing or unreadable path from throwing; such a path simply
// gives false.
bool DirectoryExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Like DirectoryExists, reports failure as false instead of throwing. A directory of that name
// gives false too.
bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Why the certificate file cannot be read, empty when it can (or when none is named): a run with
// it would fail every TLS connection.
std::string CertificateFileProblem(const std::string& path) {
  if (path.empty()) return {};
  std::error_code error;
  if (fs::is_directory(path, error)) return std::strerror(EISDIR);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno);
  std::fclose(file);
  return {};
}

void EnableAll(std::initializer_list<ui::Component*> controls, bool enabled) {
  for (ui::Component* control : controls) control->SetEnabled(enabled);
}

void ShowAll(std::initializer_list<ui::Component*> controls, bool visible) {
  for (ui::Component* control : controls) control->SetVisible(visible);
}

}  // namespace

// The crawl state is held by reference, so it must outlive the form; the Reopening flag is read
// afresh at each use, not copied here.
TNewSessionForm::TNewSessionForm(ui::Services& services, const state::CrawlState& state,
                                 std::string rootDataFolder)
    : ui::Form(services, "NewSessionForm"), state_(state),
      rootDataFolder_(std::move(rootDataFolder)) {
  CreateComponents();

  // Creation steps. The shared place of the source inputs is the view's layout.
  TabSheet_Size.SetTabVisible(false);
  TabSheet_Login.SetTabVisible(false);
  TabSheet_Filter.SetTabVisible(false);
  // Date and time come from a single clock reading, so the two fields cannot fall on different
  // sides of midnight.
  const auto now = App().WallClock();
  txtLastDate.SetText(FormatNow(now, ShortDateFormat));
  txtLastTime.SetText(FormatNow(now, LongTimeFormat));
  cboSpideringMode_ExternalSite.SetItemIndex(0);
  cboSpiderExternalURLLoop.SetItemIndex(0);
  cboStopSiteOnFirstEmaiFound.SetItemIndex(0);
  cboSaveExternalURLListType.SetItemIndex(0);
  const std::string domainFile = App().ProgramFileToRead(DomainListFileName);
  // When the user has saved no list, the memo keeps the text it was created with.
  // btnSaveDomainListClick writes under the same file name.
  if (FileExists(domainFile)) memDomainList.SetText(base::LoadTextFile(domainFile));
  LoadRecentLists(*this, App().Settings());
}

// Only the address is kept, so the generator must live as long as this form can open it. Until
// this call btnURLGeneratorClick does nothing.
void TNewSessionForm::SetURLGenerator(TURLGeneratorForm& generator) {
  urlGenerator_ = &generator;
  btnURLGenerator.SetEnabled(true);
}

// ---- Life cycle ------------------------------------------------------------------------------

void TNewSessionForm::ResetForNewRun() {
  // Undoes the locks that reopening a run puts on these controls, since the same form serves every
  // run.
  EnableAll({&cboMainUrl, &lblMainUrl, &cboSaveFolder, &lblSaveFolder}, true);
  // A prefill to type on, not a usable address: its 11 characters fall short of the 13 that
  // FailsCheck asks for, so confirming it untouched is refused.
  cboMainUrl.SetText("http://www.");
  cboSaveFolder.SetText(App().ProgramFolder());
  // The form keeps its state between runs; without this the log-in for one server would carry over
  // to the next run.
  txtUserName.SetText("");
  txtPassword.SetText("");
}

// The order matters. The General page is made active before the handlers run, because some of them
// move the focus only when their own page is showing; the settings are loaded before the handlers,
// which compute their states from them; and SourceOptionClick comes last of the handlers because,
// for a new run, it names the folder from the final source and address.
void TNewSessionForm::FormShow() {
  if (Position() == ui::FormPosition::ScreenCenter) Centre();
  PageControl1.SetActivePage(&TabSheet_General);

  if (Reopening()) {
    // A log can name a folder that is gone. The replacement is the root plus the tick count: with
    // root "/data/" and a count of 51234 it is "/data/51234". An existing folder is kept.
    if (!DirectoryExists(cboSaveFolder.Text())) {
      cboSaveFolder.SetText(rootDataFolder_ + std::to_string(App().TickCount()));
    }
  } else {
    // Provisional for a new run: SourceOptionClick below replaces it with the name derived from
    // the source.
    cboSaveFolder.SetText(rootDataFolder_);
  }

  // A site address on the clipboard is the likely start. While reopening the start address
  // stays the one of the log.
  if (optWebSiteOrDirs.Checked() && !Reopening()) {
    const std::string clip = App().ClipboardText();
    // The scheme is compared in lower case, but the address is taken over as it was copied. An
    // https address counts only when the run reaches HTTPS sites, and text holding a carriage
    // return is passed over.
    const bool address = base::LowerAscii(clip).starts_with("http://") ||
                         (chkHttpsReach.Checked() && analysis::IsHttpsUrl(clip));
    if (address && clip.find('\r') == std::string::npos) {
      cboMainUrl.SetText(clip);
    }
  }

  // While a run is reopened the stored settings were loaded before its log filled the dialog
  // (EnterReopenMode), and the log's values are the ones to confirm.
  if (!Reopening()) LoadStoredSettings(*this, App().Settings());

  chkRequestTimeOutPeriodClick();
  chkFollowExternalURLClick();
  chkStopSiteOnFirstEMailFoundClick();
  UpdateExternalPageMarker();
  SourceOptionClick();

  // A new run starts at the first list type; a reopened one keeps the type its log put there.
  if (!Reopening()) cboSaveExternalURLListType.SetItemIndex(0);
  UpdatePageMarkers();
  btnSelectSearchEngines.SetHint("选定国家: " + CountryChoice().CountryName());
}

// ---- Data folder naming ----------------------------------------------------------------------

// An https:// start address names the same folder as its http:// form when the run reaches
// HTTPS sites: a site reached over either scheme is one site.
std::string TNewSessionForm::PlainStartAddress() const {
  const std::string& address = cboMainUrl.Text();
  return chkHttpsReach.Checked() && analysis::IsHttpsUrl(address) ? analysis::PlainFormOf(address)
                                                                   : address;
}

void TNewSessionForm::DeriveSiteFolder() {
  cboSaveFolder.SetText(SiteFolderName(rootDataFolder_, PlainStartAddress()));
}

void TNewSessionForm::DeriveKeywordFolder() {
  // Only the first line names the folder; further keywords do not change it. The check for an
  // empty memo must come first, since front() on an empty list is undefined.
  const auto& lines = memKeywords.Lines();
  cboSaveFolder.SetText(lines.empty() ? rootDataFolder_
                                      : KeywordFolderName(rootDataFolder_, lines.front()));
}

void TNewSessionForm::DeriveFileFolder() {
  // The name is made from the present moment, not from the URL file, so each call in a later
  // second can give a different folder.
  cboSaveFolder.SetText(
      FileFolderName(rootDataFolder_, FormatNow(App().WallClock(), DateTimeFormat)));
}

// The last branch serves the URL file and also the case in which no source is chosen.
void TNewSessionForm::DeriveFolderForSource() {
  if (optSearchEngines.Checked()) {
    DeriveKeywordFolder();
  } else if (optWebSiteOrDirs.Checked()) {
    DeriveSiteFolder();
  } else {
    DeriveFileFolder();
  }
}

// While a run is reopened the folder must stay the one the run was stopped in, so this handler and
// the next two leave it alone.
void TNewSessionForm::cboMainUrlChange() {
  if (!Reopening()) DeriveSiteFolder();
}

void TNewSessionForm::memKeywordsChange() {
  if (!Reopening()) DeriveKeywordFolder();
}

void TNewSessionForm::txtURLFileNameChange() {
  if (!Reopening()) DeriveFileFolder();
}

// ---- Enable and visibility rules -------------------------------------------------------------

void TNewSessionForm::SourceOptionClick() {
  const bool engines = optSearchEngines.Checked();
  const bool site = optWebSiteOrDirs.Checked();
  const bool file = optURLsFromFile.Checked();
  ShowAll({&lblKeywords, &memKeywords, &btnSelectSearchEngines}, engines);
  ShowAll({&lblMainUrl, &cboMainUrl}, site);
  ShowAll({&lblURLFileName, &txtURLFileName, &btnSelectURLFile, &btnURLGenerator}, file);

  // Depth and page count exclude each other, and neither applies to search engines. With a site
  // and page count chosen, the page fields are on and the depth fields off; with search engines
  // both groups are off, whatever the hidden box says.
  const bool siteModes = site || file;
  const bool pageCount = chkGeneralProcessFirstPageOnly.Checked();
  EnableAll({&optProcessMaxPageVisit, &optGeneralProcessFirstPageOnly}, siteModes);
  EnableAll({&txtSearchDepth, &UpDown_SearchDepth, &lblStayWithinFullUrl, &chkStayWithinFullUrl},
            siteModes && !pageCount);
  EnableAll({&txtProcessMaxPageVisit, &UpDown_ProcessMaxPageVisit}, siteModes && pageCount);

  if (!Reopening()) DeriveFolderForSource();
}

void TNewSessionForm::optGeneralModeClick() {
  // Reading one radio button is enough, as the two share a group: choosing the other clears this
  // one. The hidden box is what the enable rules and the capture read.
  chkGeneralProcessFirstPageOnly.SetChecked(optGeneralProcessFirstPageOnly.Checked());
}

void TNewSessionForm::chkGeneralProcessFirstPageOnlyClick() {
  const bool pageCount = chkGeneralProcessFirstPageOnly.Checked();
  EnableAll({&txtSearchDepth, &UpDown_SearchDepth, &lblStayWithinFullUrl, &chkStayWithinFullUrl},
            !pageCount);
  EnableAll({&txtProcessMaxPageVisit, &UpDown_ProcessMaxPageVisit}, pageCount);
  const auto pages = WholeNumber(txtProcessMaxPageVisit.Text());
  // Text that is not a whole number, or is below -1, becomes "1"; -1 and 0 are left as they are.
  // This happens even when the page count is not the chosen mode.
  if (!pages || *pages < -1) txtProcessMaxPageVisit.SetText("1");
  if (pageCount) FocusControl(txtProcessMaxPageVisit);
}

void TNewSessionForm::chkFollowExternalURLClick() {
  const bool follow = chkFollowExternalURL.Checked();
  const bool pageCount = chkProcessFirstPageOnly_ExternalSite.Checked();
  // First pass, from the follow box alone. The calls at the end narrow it by spidering mode and by
  // depth or page count, so the states set here for those fields are not final.
  EnableAll({&cboSpiderExternalURLLoop, &chkStopSiteOnFirstEMailFound, &chkSpiderBaseURLOnly,
             &chkIgnoreCaseOfURLs, &chkProcessFirstPageOnly_ExternalSite,
             &lblSpideringMode_ExternalSite, &cboSpideringMode_ExternalSite},
            follow);
  EnableAll({&txtSearchDepth_ExternalURL, &UpDown_SearchDepth_ExternalURL,
             &lblStayWithinFullUrl_ExternalSite, &chkStayWithinFullUrl_ExternalSite},
            follow && !pageCount);
  cboStopSiteOnFirstEmaiFound.SetEnabled(follow && chkStopSiteOnFirstEMailFound.Checked());
  EnableAll({&txtProcessMaxPageVisit_External, &UpDown_ProcessMaxPageVisit_External,
             &lblPages_External},
            pageCount && chkProcessFirstPageOnly_ExternalSite.Enabled());
  // The mode handler has to run first: it sets the enabled state of the hidden page-count box,
  // which the next call reads. With following on and mode 0 that box is disabled, so both the
  // depth and the page fields end up off.
  cboSpideringMode_ExternalSiteChange();
  chkProcessFirstPageOnly_ExternalSiteClick();
}

void TNewSessionForm::cboSpideringMode_ExternalSiteChange() {
  // The second entry, index 1, is the mode in which the user sets the external limits; they also
  // need following to be on.
  const bool chooseDepth =
      cboSpideringMode_ExternalSite.ItemIndex() == 1 && chkFollowExternalURL.Checked();
  EnableAll({&txtSearchDepth_ExternalURL, &UpDown_SearchDepth_ExternalURL,
             &chkProcessFirstPageOnly_ExternalSite, &txtProcessMaxPageVisit_External,
             &UpDown_ProcessMaxPageVisit_External, &optSearchDepth_ExternalURL,
             &optProcessFirstPageOnly_ExternalSite, &cboSpiderExternalURLLoop,
             &lblSpiderExternalURLLoop, &chkSpiderBaseURLOnly, &lblPages_External,
             &lblStayWithinFullUrl_ExternalSite, &chkStayWithinFullUrl_ExternalSite},
            chooseDepth);
  // The list above switches on the depth and page fields together, so this call has to follow to
  // switch off the one not chosen. With page count ticked, depth goes off and pages stay on.
  if (chooseDepth) chkProcessFirstPageOnly_ExternalSiteClick();
}

void TNewSessionForm::optExternalModeClick() {
  chkProcessFirstPageOnly_ExternalSite.SetChecked(optProcessFirstPageOnly_ExternalSite.Checked());
}

void TNewSessionForm::chkProcessFirstPageOnly_ExternalSiteClick() {
  const bool pageCount = chkProcessFirstPageOnly_ExternalSite.Checked();
  const bool depth = !pageCount && chkFollowExternalURL.Checked() &&
                     cboSpideringMode_ExternalSite.ItemIndex() == 1;
  EnableAll({&txtSearchDepth_ExternalURL, &UpDown_SearchDepth_ExternalURL,
             &lblStayWithinFullUrl_ExternalSite, &chkStayWithinFullUrl_ExternalSite},
            depth);
  // The enabled state of the hidden box stands for "following, in mode 1" as left by the mode
  // handler, so a ticked but disabled box does not open the page fields.
  EnableAll({&txtProcessMaxPageVisit_External, &UpDown_ProcessMaxPageVisit_External,
             &lblPages_External},
            pageCount && chkProcessFirstPageOnly_ExternalSite.Enabled());
}

void TNewSessionForm::chkStopSiteOnFirstEMailFoundClick() {
  cboStopSiteOnFirstEmaiFound.SetEnabled(chkStopSiteOnFirstEMailFound.Checked());
}

void TNewSessionForm::chkSaveExternalURLListClick() {
  cboSaveExternalURLListType.SetEnabled(chkSaveExternalURLList.Checked());
  // Switching the list on starts it again at its first type; switching it off leaves the chosen
  // type in place.
  if (cboSaveExternalURLListType.Enabled()) cboSaveExternalURLListType.SetItemIndex(0);
}

void TNewSessionForm::chkSpiderBaseURLOnlyClick() {
  if (chkSpiderBaseURLOnly.Checked()) cboSaveExternalURLListType.SetItemIndex(0);
}

void TNewSessionForm::chkStopBigBlackHoleSitesClick() {
  EnableAll({&txtPageReadCountOfStopBigBlackHoleSites, &lblPageReadCountPages},
            chkStopBigBlackHoleSites.Checked());
}

void TNewSessionForm::chkRequestTimeOutPeriodClick() {
  const bool check = chkRequestTimeOutPeriod.Checked();
  EnableAll({&txtRequestTimeOutPeriod, &UpDown_RequestTimeOutPeriod, &lblRequestTimeOutSeconds},
            check);
  // FormShow calls this handler while the General page is active; the page test keeps the focus
  // from going to a control on a page that is not showing.
  if (check && PageControl1.ActivePage() == &TabSheet_Other) FocusControl(txtRequestTimeOutPeriod);
}

void TNewSessionForm::ConnectionOptionClick() {
  const bool proxy = RProxyConnection.Checked();
  EnableAll({&lblProxyAddress, &txtProxyAddress, &lblProxyPort, &txtProxyPort,
             &lblProxyUserName, &txtProxyUserName, &lblProxyPassword, &txtProxyPassword},
            proxy);
  if (proxy && PageControl1.ActivePage() == &TabSheet_Connection) FocusControl(txtProxyAddress);
}

void TNewSessionForm::chkFileMustContainClick() {
  const bool check = chkFileMustContain.Checked();
  EnableAll({&memContainingText, &RadioGroup_TextFilter_Condition}, check);
  if (check) FocusControl(memContainingText);
}

void TNewSessionForm::chkCheckFileDateTimeClick() {
  EnableAll({&lblLastDate, &txtLastDate, &lblLastTime, &txtLastTime},
            chkCheckFileDateTime.Checked());
}

// The delay between two requests to one host belongs to polite crawling.
void TNewSessionForm::chkPoliteCrawlingClick() {
  EnableAll({&lblHostDelay, &txtHostDelay, &lblHostDelayUnit}, chkPoliteCrawling.Checked());
}

// ---- Page caption markers --------------------------------------------------------------------

void TNewSessionForm::UpdateExternalPageMarker() {
  TabSheet_External.SetCaption(chkFollowExternalURL.Checked() ? "外部网站 *" : "外部网站");
}

void TNewSessionForm::UpdatePageMarkers() {
  // The star tells the user that a filter on this page limits the run even when another page is in
  // front. Filters holding only blanks do not count.
  const bool narrowed = HoldsNonBlank(memIncludeFilter.Text()) ||
                        HoldsNonBlank(memExcludeFilter.Text()) || chkCheckFileDateTime.Checked();
  TabSheet_Domain.SetCaption(narrowed ? "域/URL 过滤 *" : "域/URL 过滤");
  UpdateExternalPageMarker();
}

// Recomputed when the page changes, so filters just edited show on the tab as the user leaves it.
void TNewSessionForm::PageControl1Change() { UpdatePageMarkers(); }

// ---- Keyword memo and buttons ----------------------------------------------------------------

bool TNewSessionForm::memKeywordsKeyDown(char32_t key) {
  // Each line is one keyword, so a separator typed between keywords is refused with a reminder to
  // use lines.
  if (key != U';' && key != U',') return true;
  App().MessageBox("逐行输入关键字", ui::MsgKind::Information, ui::MsgButtons::OK);
  return false;
}

void TNewSessionForm::btnSpamListClick() { memEmailExcludeFilter.SetLines(SpamList()); }

void TNewSessionForm::btnLoadDefaultDomainsClick() {
  // Changes only the memo. The file keeps the old list until the user presses the save button, as
  // the message says.
  memDomainList.SetLines(DefaultDomainList());
  App().MessageBox("默认域列表已添加!\r\r点击“保存”按钮保存更改。", ui::MsgKind::Information,
                   ui::MsgButtons::OK);
  FocusControl(btnLoadDefaultDomains);
}

void TNewSessionForm::btnSaveDomainListClick() {
  try {
    base::SaveTextFile(App().ProgramFileToWrite(DomainListFileName), memDomainList.Text());
  } catch (const base::EFileError& error) {
    // Never "saved" for a list that did not reach the disk.
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return;
  }
  App().MessageBox("当前域列表已被保存!", ui::MsgKind::Information, ui::MsgButtons::OK);
}

void TNewSessionForm::btnBrowseFolderClick() {
  const auto folder = App().BrowseForFolder("选择用于保存数据的文件夹:", cboSaveFolder.Text());
  // Cancelling leaves the folder as it was.
  if (!folder) return;
  cboSaveFolder.SetText(*folder);
  FocusControl(cboSaveFolder);
  std::error_code ignored;
  // The working directory belongs to the whole process, so relative paths used elsewhere follow
  // this choice. A failure is ignored because the folder field already holds the chosen name.
  fs::current_path(*folder, ignored);
}

void TNewSessionForm::SetSearchEngines(TSearchEnginesForm& engines) {
  // Both pointers lead to the same dialog: one opens it, the other makes CountryChoice() answer
  // from it instead of from the stored choice. The form does not own it, so it must stay alive
  // while this form is used.
  searchEngines_ = &engines;
  countryChoice_ = &engines;
  btnSelectSearchEngines.SetEnabled(true);
  // The handler holds this form's address, so the form must still exist whenever the engines are
  // saved. It asks CountryChoice() at that moment and so shows the country just chosen.
  engines.EnginesSaved.Connect(
      [this] { btnSelectSearchEngines.SetHint("选定的国家: " + CountryChoice().CountryName()); });
}

void TNewSessionForm::btnSelectSearchEnginesClick() {
  if (searchEngines_) searchEngines_->ShowModal();
}

void TNewSessionForm::btnSelectURLFileClick() {
  ui::FileDialogRequest request;
  request.Title = "选择 URL 文件...";
  request.Filter = "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*";
  request.MustExist = true;
  const auto file = App().OpenFileName(request);
  if (!file) return;
  txtURLFileName.SetText(*file);
  FocusControl(txtURLFileName);
}

// A list saved in the generator becomes the URL file, read by page count.
void TNewSessionForm::btnURLGeneratorClick() {
  if (!urlGenerator_) return;
  urlGenerator_->ShowModal();
  // If no file stands under the generator's saved name, the URL file and the reading mode stay as
  // they were.
  if (!FileExists(urlGenerator_->SavedFileName)) return;
  txtURLFileName.SetText(urlGenerator_->SavedFileName);
  // The visible choice follows the hidden page-count box, so that the page shows what the run
  // will read.
  optGeneralProcessFirstPageOnly.SetChecked(true);
  chkGeneralProcessFirstPageOnly.SetChecked(true);
}

void TNewSessionForm::btnHelpClick() { ui::OpenHelpTopic(App(), "extraction_settings.htm"); }

// ---- Confirmation ----------------------------------------------------------------------------

bool TNewSessionForm::UrlOnlySearch() const {
  return optSearchEngines.Checked() && chkSaveExternalURLList.Checked() &&
         !chkExtractEmail.Checked();
}

bool TNewSessionForm::KeywordsEmpty() const { return !HoldsNonBlank(memKeywords.Text()); }

bool TNewSessionForm::FailsCheck(std::string& message, ui::Component*& control) {
  // The checks run in order and only the first failure is reported; when all pass, message and
  // control are left untouched. Reopening locks the keyword memo and empties it, so a disabled
  // memo is not asked for keywords.
  if (optSearchEngines.Checked() && memKeywords.Enabled() && KeywordsEmpty()) {
    message = "你必须至少输入一个关键字!";
    control = &memKeywords;
  } else if (optWebSiteOrDirs.Checked() && cboMainUrl.Text().size() < 13) {
    message = "无效的起始地址!";
    control = &cboMainUrl;
  } else if (optURLsFromFile.Checked() && !FileExists(txtURLFileName.Text())) {
    message = "文件未找到!\r" + txtURLFileName.Text();
    control = &txtURLFileName;
  } else if (!chkExtractEmail.Checked() && !chkSaveExternalURLList.Checked()) {
    message = "没有要搜集的项目!";
    control = &chkExtractEmail;
  } else {
    return false;
  }
  return true;
}

void TNewSessionForm::Refuse(const std::string& message, ui::TabSheet& page,
                             ui::Component& control) {
  App().MessageBox(message, ui::MsgKind::Warning, ui::MsgButtons::OK);
  if (PageControl1.ActivePage() != &page) {
    PageControl1.SetActivePage(&page);
  } else {
    FocusControl(control);
  }
}

void TNewSessionForm::ForceStartAddressSlash() {
  std::string address = cboMainUrl.Text();
  // "http://" or, when HTTPS sites are reached, "https://" is passed over.
  const std::string plain = PlainStartAddress();
  const std::size_t scheme =
      base::StartsWithText(plain, "http://") ? address.size() - plain.size() + 7 : 0;
  const std::string_view rest = std::string_view(address).substr(scheme);
  const std::size_t lastSlash = rest.rfind('/');
  // A slash is added when there is no path, or when the last part looks like a folder. "a.com" and
  // "a.com/docs" get one; "a.com/docs/" already ends in one, and "a.com/index.htm" is left alone
  // because its dot marks a page.
  const bool append = lastSlash == std::string_view::npos ||
                      (lastSlash + 1 < rest.size() &&
                       rest.substr(lastSlash + 1).find_first_of(".?:#&") == std::string_view::npos);
  if (!append) return;
  // The folder follows the address while the user types; a slash added here must not replace
  // a folder the user chose.
  const std::string folder = cboSaveFolder.Text();
  cboMainUrl.SetText(address + "/");
  cboSaveFolder.SetText(folder);
}

// A user name and password typed into the start address ("http://u:p@host/") go to the server
// log-in fields, unless those hold one already, and never into the address itself: the folder
// name, the recent list, the URL log and the data files are all made from the address.
void TNewSessionForm::TakeUserInfoFromStartAddress() {
  std::string user;
  std::string password;
  const std::string address = analysis::SplitUserInfo(cboMainUrl.Text(), user, password);
  // An unchanged address means there was nothing to take out, so the log-in fields are not
  // touched.
  if (address == cboMainUrl.Text()) return;
  // Both fields must be empty, so that a typed name is never paired with an older password. If
  // either is filled, the details from the address are dropped, but the address is still stripped
  // below.
  if (txtUserName.Text().empty() && txtPassword.Text().empty()) {
    txtUserName.SetText(user);
    txtPassword.SetText(password);
  }
  const std::string folder = cboSaveFolder.Text();
  cboMainUrl.SetText(address);
  cboSaveFolder.SetText(folder);
}

bool TNewSessionForm::Confirm() {
  if (cboSpideringMode_ExternalSite.ItemIndex() == 0 && !UrlOnlySearch()) {
    chkSpiderBaseURLOnly.SetChecked(true);
  }
  if (optWebSiteOrDirs.Checked()) TakeUserInfoFromStartAddress();

  std::string message;
  ui::Component* control = nullptr;
  if (FailsCheck(message, control)) {
    Refuse(message, TabSheet_General, *control);
    return false;
  }
  if (const auto failure = FailedNumberCheck(*this)) {
    Refuse(failure->Message, *failure->Page, *failure->Control);
    return false;
  }
  if (const std::string problem = CertificateFileProblem(txtCertificateFile.Text());
      !problem.empty()) {
    App().MessageBox("无法读取证书文件!\r" + txtCertificateFile.Text() + "\r" + problem,
                     ui::MsgKind::Warning, ui::MsgButtons::OK);
    PageControl1.SetActivePage(&TabSheet_Connection);
    FocusControl(txtCertificateFile);
    return false;
  }

  if (!Reopening() && optSearchEngines.Checked() && !chkFollowExternalURL.Checked() &&
      !UrlOnlySearch()) {
    chkFollowExternalURL.SetChecked(true);
    optProcessFirstPageOnly_ExternalSite.SetChecked(true);
    chkProcessFirstPageOnly_ExternalSite.SetChecked(true);
    chkFollowExternalURLClick();
    chkProcessFirstPageOnly_ExternalSiteClick();
    cboSpideringMode_ExternalSite.SetItemIndex(0);
  }
  if (optWebSiteOrDirs.Checked() && chkForceBackSlash.Checked()) ForceStartAddressSlash();
  PromoteRecentEntry(cboMainUrl);
  PromoteRecentEntry(txtURLFileName);
  PromoteRecentEntry(cboSaveFolder);
  return true;
}

void TNewSessionForm::btnOKClick() {
  if (Confirm()) SetModalResult(ui::ModalResult::OK);
}

}  // namespace quarvel::settings
