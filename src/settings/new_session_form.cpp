#include "settings/new_session_form.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "analysis/file_utils.h"
#include "analysis/text_utils.h"
#include "settings/capture_text.h"
#include "settings/data_folder_names.h"
#include "settings/domain_list.h"
#include "settings/extraction_settings.h"
#include "settings/recent_lists.h"
#include "settings/stored_settings.h"
#include "ui/text_compare.h"

namespace quarvel::settings {
namespace {

namespace fs = std::filesystem;

// Five domains of spam-reporting and abuse services, then the local parts and words that mark
// addresses nobody wants to write to.
const std::vector<std::string>& SpamList() {
  static const std::vector<std::string> list = {
      "spamcop.net", "spamhaus.org", "abuse.net", "abuseat.org", "surbl.org",
      "abuse", "postmaster", "root", "junk", "daemon", "mailer-daemon", "admin", "hostmaster",
      "spam", "remove", "spamcop", "removeme", "postmstr", "administration", "antispam",
      "nospam", ".gov", "fraud", "security", "cops", "test"};
  return list;
}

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

bool HoldsNonBlank(const std::string& text) { return !analysis::Trim(text).empty(); }

bool DirectoryExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

void EnableAll(std::initializer_list<ui::Component*> controls, bool enabled) {
  for (ui::Component* control : controls) control->SetEnabled(enabled);
}

void ShowAll(std::initializer_list<ui::Component*> controls, bool visible) {
  for (ui::Component* control : controls) control->SetVisible(visible);
}

// An up-down from 0 to max that writes its position into its edit.
void Spinner(ui::UpDown& upDown, ui::Edit& edit, int max, int position) {
  upDown.SetRange(0, max);
  upDown.SetAssociate(&edit);
  upDown.SetPosition(position);
}

}  // namespace

TNewSessionForm::TNewSessionForm(ui::Services& services, const crawl::CrawlState& state,
                                 std::string rootDataFolder)
    : ui::Form(services, "NewSessionForm"), state_(state),
      rootDataFolder_(std::move(rootDataFolder)) {
  CreateComponents();

  // Creation steps. The shared place of the source inputs is the view's layout.
  TabSheet_Size.SetTabVisible(false);
  TabSheet_Login.SetTabVisible(false);
  TabSheet_Filter.SetTabVisible(false);
  const auto now = App().WallClock();
  txtLastDate.SetText(FormatNow(now, ShortDateFormat));
  txtLastTime.SetText(FormatNow(now, LongTimeFormat));
  cboSpideringMode_ExternalSite.SetItemIndex(0);
  cboSpiderExternalURLLoop.SetItemIndex(0);
  cboStopSiteOnFirstEmaiFound.SetItemIndex(0);
  cboSaveExternalURLListType.SetItemIndex(0);
  const std::string domainFile = DomainListPath(App().ProgramFolder());
  if (FileExists(domainFile)) memDomainList.SetText(analysis::LoadTextFile(domainFile));
  LoadRecentLists(*this, App().Settings());
}

void TNewSessionForm::CreateComponents() {
  SetCaption("新建搜集设置");
  SetPosition(ui::FormPosition::ScreenCenter);
  DefaultCloseAction = ui::CloseAction::Hide;

  btnOK.SetCaption("确定");
  btnCancel.SetCaption("取消");
  btnHelp.SetCaption("帮助");
  btnHelp.SetEnabled(false);

  TabSheet_General.SetCaption("常规");
  TabSheet_External.SetCaption("外部网站");
  TabSheet_EmailFilter.SetCaption("Email 过滤");
  TabSheet_Domain.SetCaption("域");
  TabSheet_Other.SetCaption("其他");
  TabSheet_Connection.SetCaption("连接");
  TabSheet_Size.SetCaption("大小");
  TabSheet_Login.SetCaption("登录");
  TabSheet_Filter.SetCaption("过滤");

  // "常规"
  optSearchEngines.SetCaption("搜索引擎");
  optWebSiteOrDirs.SetCaption("网站/目录/群组");
  optURLsFromFile.SetCaption("来自文件的 URL");
  lblKeywords.SetCaption("关键字:");
  btnSelectSearchEngines.SetCaption("选择搜索引擎");
  btnSelectSearchEngines.SetEnabled(false);  // the search-engine dialog is not built yet
  lblMainUrl.SetCaption("起始地址:");
  cboMainUrl.SetText("http://www.");
  lblURLFileName.SetCaption("文件名称:");
  btnSelectURLFile.SetCaption("...");
  btnSelectURLFile.SetHint("选择 URL 文件");
  btnURLGenerator.SetCaption("URL 生成");
  btnURLGenerator.SetEnabled(false);  // the URL generator is not built yet
  optProcessMaxPageVisit.SetCaption("搜集深度");
  txtSearchDepth.SetHint("(0 = 整个网站; 1 = 当前目录;)");
  Spinner(UpDown_SearchDepth, txtSearchDepth, 100, 0);
  lblStayWithinFullUrl.SetCaption("只处理起始 URL 内的页面:");
  optGeneralProcessFirstPageOnly.SetCaption("要处理的页面数量");
  Spinner(UpDown_ProcessMaxPageVisit, txtProcessMaxPageVisit, 100, 1);
  chkGeneralProcessFirstPageOnly.SetVisible(false);
  chkExtractEmail.SetCaption("搜集 Email");
  chkExtractEmail.SetChecked(true);
  chkExtractEmail.SetVisible(false);
  lblSaveFolder.SetCaption("文件名称:");
  btnBrowseFolder.SetCaption("...");
  optSaveEMailsCSV.SetCaption("将数据保存为 csv 格式 (“url”，“email”)");
  optSaveEMailsLineByLine.SetCaption("逐行保存数据");
  lblSaveNote.SetCaption("注意: 你可以点击主窗口中的“保存”按钮来将数据保存为其他不同的格式。");

  // "外部网站"
  chkFollowExternalURL.SetCaption("跟踪外部 URL");
  chkFollowExternalURL.SetHint(
      "你必须这与选择，当来源 = 搜索引擎或 Web 目录 (Dmoz、Yahoo Dir 等..)");
  lblSpideringMode_ExternalSite.SetCaption("搜集模式:");
  cboSpideringMode_ExternalSite.SetStyle(ui::ComboBox::Style::DropDownList);
  cboSpideringMode_ExternalSite.SetItems({"智能搜集", "我将会选择深度"});
  lblSpiderExternalURLLoop.SetCaption("搜集外部 URL 链接:");
  cboSpiderExternalURLLoop.SetStyle(ui::ComboBox::Style::DropDownList);
  cboSpiderExternalURLLoop.SetItems({"仅一次", "无限制，我将会手动停止该会话"});
  optSearchDepth_ExternalURL.SetCaption("搜集深度");
  Spinner(UpDown_SearchDepth_ExternalURL, txtSearchDepth_ExternalURL, 100, 0);
  optProcessFirstPageOnly_ExternalSite.SetCaption("要处理的页面数量");
  Spinner(UpDown_ProcessMaxPageVisit_External, txtProcessMaxPageVisit_External, 100, 1);
  lblPages_External.SetCaption("页面");
  chkProcessFirstPageOnly_ExternalSite.SetVisible(false);
  lblStayWithinFullUrl_ExternalSite.SetCaption("只处理起始 URL 内的页面:");
  chkStopSiteOnFirstEMailFound.SetCaption("在找到首个 Email 后停止:");
  cboStopSiteOnFirstEmaiFound.SetStyle(ui::ComboBox::Style::DropDownList);
  cboStopSiteOnFirstEmaiFound.SetItems({"立即停止", "在所有活动线程完成后停止"});
  chkSpiderBaseURLOnly.SetCaption("仅搜集基本 URL");
  chkSpiderBaseURLOnly.SetHint(
      "基本 URL 只含协议和主机 (http://www.example.com/)；完整 URL 还含路径和页面 "
      "(http://www.example.com/contact/index.html)");
  chkIgnoreCaseOfURLs.SetCaption("忽略 URL 的大小写");
  chkIgnoreCaseOfURLs.SetVisible(false);

  // "Email 过滤"
  lblEmailIncludeFilter.SetCaption("Email 必须包含:");
  lblEmailExcludeFilter.SetCaption("Email 禁止包含:");
  btnSpamList.SetCaption("垃圾邮件列表");
  chkFileMustContain.SetCaption("页面必须包含下列文本:");
  RadioGroup_TextFilter_Condition.SetCaption("包含:");
  RadioGroup_TextFilter_Condition.SetItems({"或 (匹配任意文本)", "与 (匹配所有文本)"});
  RadioGroup_TextFilter_Condition.SetItemIndex(0);
  lblDonotExtractSites.SetCaption("禁止从下列网站中搜集任何数据:");

  // "域"
  chkDomainCheck.SetCaption("URL 必须包含一个有效的根域");
  chkDomainCheck.SetChecked(true);
  lblDomainList.SetCaption("有效域列表");
  btnLoadDefaultDomains.SetCaption("默认");
  btnLoadDefaultDomains.SetHint("载入默认域列表");
  btnSaveDomainList.SetCaption("保存");
  btnSaveDomainList.SetHint("保存域列表");
  lblIncludeFilter.SetCaption("URL 必须包含下列关键字:");
  lblExcludeFilter.SetCaption("URL 禁止包含下列关键字:");
  chkCheckFileDateTime.SetCaption("页面最后修改时间必须晚于:");
  lblLastDate.SetCaption("日期:");
  lblLastTime.SetCaption("时间:");

  // "其他"
  lblMaximumThreads.SetCaption("并发线程数量:");
  Spinner(UpDown_MaximumThreads, txtMaximumThreads, 100, 20);
  chkRequestTimeOutPeriod.SetCaption("如果线程在指定时间内无操作则中止该线程");
  chkRequestTimeOutPeriod.SetChecked(true);
  Spinner(UpDown_RequestTimeOutPeriod, txtRequestTimeOutPeriod, 180, 60);
  lblRequestTimeOutSeconds.SetCaption("秒");
  chkStopBigBlackHoleSites.SetCaption("较大的网站: 在读取指定数量的页面后停止:");
  chkStopBigBlackHoleSites.SetChecked(true);
  txtPageReadCountOfStopBigBlackHoleSites.SetText("5000");
  lblPageReadCountPages.SetCaption("页面");
  chkSaveExternalURLList.SetCaption("搜集所有包含 Email 的 URL 并保存为文本:");
  cboSaveExternalURLListType.SetStyle(ui::ComboBox::Style::DropDownList);
  cboSaveExternalURLListType.SetItems({"保存基本 URL", "保存完整 URL"});
  cboSaveExternalURLListType.SetEnabled(false);
  lblAgent.SetCaption("代理:");
  cboAgent.SetItems({"Mozilla/3.0 (兼容)"});
  lblBinaryFilesExtList.SetCaption("二进制文件扩展名列表 (禁止从该类型的文件中搜集数据):");
  txtBinaryFilesExtList.SetHint("将不会处理下列包含文件类型文件的 URL");
  txtBinaryFilesExtList.SetText(DefaultBinaryFilesExtList);
  chkForceBackSlash.SetCaption("强行在 URL 结尾添加反斜杠");
  chkForceBackSlash.SetHint("以路径段结尾的地址按以 \"/\" 结尾处理");
  chkForceBackSlash.SetChecked(true);
  chkForceBackSlash.SetVisible(false);
  chkShowAllErrorSites.SetCaption("在“无效域”列表中显示所有错误的网站");
  chkShowAllErrorSites.SetChecked(true);
  chkShowAllErrorSites.SetVisible(false);

  // "连接"
  lblLoginNote.SetCaption("请在下方输入登录信息。如果不需要验证那么请留空。");
  lblUserName.SetCaption("用户名: ");
  lblPassword.SetCaption("密码:");
  txtPassword.SetMasked(true);
  RDirectConnection.SetCaption("直接连接 Internet (不使用代理)");
  RProxyConnection.SetCaption("使用代理:");
  lblProxyAddress.SetCaption("地址: ");
  lblProxyPort.SetCaption("端口:");
  txtProxyPort.SetText("80");
  lblProxyUserName.SetCaption("用户名: ");
  lblProxyPassword.SetCaption("密码:");
  txtProxyPassword.SetMasked(true);

  // Defaults of the radio groups, set before the handlers are wired.
  optSearchEngines.SetChecked(true);
  optProcessMaxPageVisit.SetChecked(true);
  optProcessFirstPageOnly_ExternalSite.SetChecked(true);
  chkProcessFirstPageOnly_ExternalSite.SetChecked(true);
  optSaveEMailsCSV.SetChecked(true);
  RDirectConnection.SetChecked(true);
  PageControl1.SetActivePage(&TabSheet_General);

  OnShow = [this] { FormShow(); };
  Closed.Connect([this] { SaveStoredSettings(*this, App().Settings()); });
  btnOK.OnClick = [this] { btnOKClick(); };
  btnCancel.OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
  btnHelp.OnClick = [this] {
    if (openHelpTopic_) openHelpTopic_("extraction_settings.htm");
  };
  for (ui::RadioButton* source : {&optSearchEngines, &optWebSiteOrDirs, &optURLsFromFile}) {
    source->OnClick = [this] { SourceOptionClick(); };
  }
  optProcessMaxPageVisit.OnClick = [this] { optGeneralModeClick(); };
  optGeneralProcessFirstPageOnly.OnClick = [this] { optGeneralModeClick(); };
  chkGeneralProcessFirstPageOnly.OnClick = [this] { chkGeneralProcessFirstPageOnlyClick(); };
  chkFollowExternalURL.OnClick = [this] { chkFollowExternalURLClick(); };
  cboSpideringMode_ExternalSite.OnChange = [this] { cboSpideringMode_ExternalSiteChange(); };
  optSearchDepth_ExternalURL.OnClick = [this] { optExternalModeClick(); };
  optProcessFirstPageOnly_ExternalSite.OnClick = [this] { optExternalModeClick(); };
  chkProcessFirstPageOnly_ExternalSite.OnClick = [this] {
    chkProcessFirstPageOnly_ExternalSiteClick();
  };
  chkStopSiteOnFirstEMailFound.OnClick = [this] { chkStopSiteOnFirstEMailFoundClick(); };
  chkSaveExternalURLList.OnClick = [this] { chkSaveExternalURLListClick(); };
  chkSpiderBaseURLOnly.OnClick = [this] { chkSpiderBaseURLOnlyClick(); };
  chkStopBigBlackHoleSites.OnClick = [this] { chkStopBigBlackHoleSitesClick(); };
  chkRequestTimeOutPeriod.OnClick = [this] { chkRequestTimeOutPeriodClick(); };
  RDirectConnection.OnClick = [this] { ConnectionOptionClick(); };
  RProxyConnection.OnClick = [this] { ConnectionOptionClick(); };
  chkFileMustContain.OnClick = [this] { chkFileMustContainClick(); };
  chkCheckFileDateTime.OnClick = [this] { chkCheckFileDateTimeClick(); };
  cboMainUrl.OnChange = [this] { cboMainUrlChange(); };
  memKeywords.OnChange = [this] { memKeywordsChange(); };
  txtURLFileName.OnChange = [this] { txtURLFileNameChange(); };
  PageControl1.OnChange = [this] { PageControl1Change(); };
  btnSpamList.OnClick = [this] { btnSpamListClick(); };
  btnLoadDefaultDomains.OnClick = [this] { btnLoadDefaultDomainsClick(); };
  btnSaveDomainList.OnClick = [this] { btnSaveDomainListClick(); };
  btnBrowseFolder.OnClick = [this] { btnBrowseFolderClick(); };
  btnSelectURLFile.OnClick = [this] { btnSelectURLFileClick(); };

  // The rules of the defaults, so that the dialog opens consistent before its first showing.
  SourceOptionClick();
  chkFollowExternalURLClick();
  chkFileMustContainClick();
  chkCheckFileDateTimeClick();
  ConnectionOptionClick();
  chkStopBigBlackHoleSitesClick();
}

void TNewSessionForm::SetHelpHandler(std::function<void(const std::string&)> openHelpTopic) {
  openHelpTopic_ = std::move(openHelpTopic);
  btnHelp.SetEnabled(static_cast<bool>(openHelpTopic_));
}

void TNewSessionForm::FocusControl(ui::Component& control) {
  if (!Visible() || !control.Enabled() || !control.Visible()) return;
  focused_ = &control;
  FocusRequested.Emit(&control);
}

// ---- Life cycle ------------------------------------------------------------------------------

void TNewSessionForm::ResetForNewRun() {
  EnableAll({&cboMainUrl, &lblMainUrl, &cboSaveFolder, &lblSaveFolder}, true);
  cboMainUrl.SetText("http://www.");
  cboSaveFolder.SetText(App().ProgramFolder());
  txtUserName.SetText("");
  txtPassword.SetText("");
}

void TNewSessionForm::FormShow() {
  if (Position() == ui::FormPosition::ScreenCenter) {
    const ui::ScreenArea area = App().WorkArea();
    SetBounds(area.Left + (area.Width - Width()) / 2, area.Top + (area.Height - Height()) / 2,
              Width(), Height());
  }
  PageControl1.SetActivePage(&TabSheet_General);

  if (Reopening()) {
    if (!DirectoryExists(cboSaveFolder.Text())) {
      cboSaveFolder.SetText(rootDataFolder_ + std::to_string(App().TickCount()));
    }
  } else {
    cboSaveFolder.SetText(rootDataFolder_);
  }

  // A site address on the clipboard is the likely start. While reopening the start address
  // stays the one of the log.
  if (optWebSiteOrDirs.Checked() && !Reopening()) {
    const std::string clip = App().ClipboardText();
    if (ui::LowerAscii(clip).starts_with("http://") && clip.find('\r') == std::string::npos) {
      cboMainUrl.SetText(clip);
    }
  }

  LoadStoredSettings(*this, App().Settings());

  chkRequestTimeOutPeriodClick();
  chkFollowExternalURLClick();
  chkStopSiteOnFirstEMailFoundClick();
  UpdateExternalPageMarker();
  SourceOptionClick();

  if (!Reopening()) cboSaveExternalURLListType.SetItemIndex(0);
  UpdatePageMarkers();
  btnSelectSearchEngines.SetHint("选定国家: " + CountryChoice().CountryName());
}

// ---- Data folder naming ----------------------------------------------------------------------

void TNewSessionForm::DeriveSiteFolder() {
  cboSaveFolder.SetText(SiteFolderName(rootDataFolder_, cboMainUrl.Text()));
}

void TNewSessionForm::DeriveKeywordFolder() {
  const auto& lines = memKeywords.Lines();
  cboSaveFolder.SetText(lines.empty() ? rootDataFolder_
                                      : KeywordFolderName(rootDataFolder_, lines.front()));
}

void TNewSessionForm::DeriveFileFolder() {
  cboSaveFolder.SetText(
      FileFolderName(rootDataFolder_, FormatNow(App().WallClock(), DateTimeFormat)));
}

void TNewSessionForm::DeriveFolderForSource() {
  if (optSearchEngines.Checked()) {
    DeriveKeywordFolder();
  } else if (optWebSiteOrDirs.Checked()) {
    DeriveSiteFolder();
  } else {
    DeriveFileFolder();
  }
}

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

  const bool siteModes = site || file;
  const bool pageCount = chkGeneralProcessFirstPageOnly.Checked();
  EnableAll({&optProcessMaxPageVisit, &optGeneralProcessFirstPageOnly}, siteModes);
  EnableAll({&txtSearchDepth, &UpDown_SearchDepth, &lblStayWithinFullUrl, &chkStayWithinFullUrl},
            siteModes && !pageCount);
  EnableAll({&txtProcessMaxPageVisit, &UpDown_ProcessMaxPageVisit}, siteModes && pageCount);

  if (!Reopening()) DeriveFolderForSource();
}

void TNewSessionForm::optGeneralModeClick() {
  chkGeneralProcessFirstPageOnly.SetChecked(optGeneralProcessFirstPageOnly.Checked());
}

void TNewSessionForm::chkGeneralProcessFirstPageOnlyClick() {
  const bool pageCount = chkGeneralProcessFirstPageOnly.Checked();
  EnableAll({&txtSearchDepth, &UpDown_SearchDepth, &lblStayWithinFullUrl, &chkStayWithinFullUrl},
            !pageCount);
  EnableAll({&txtProcessMaxPageVisit, &UpDown_ProcessMaxPageVisit}, pageCount);
  const auto pages = WholeNumber(txtProcessMaxPageVisit.Text());
  if (!pages || *pages < -1) txtProcessMaxPageVisit.SetText("1");
  if (pageCount) FocusControl(txtProcessMaxPageVisit);
}

void TNewSessionForm::chkFollowExternalURLClick() {
  const bool follow = chkFollowExternalURL.Checked();
  const bool pageCount = chkProcessFirstPageOnly_ExternalSite.Checked();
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
  cboSpideringMode_ExternalSiteChange();
  chkProcessFirstPageOnly_ExternalSiteClick();
}

void TNewSessionForm::cboSpideringMode_ExternalSiteChange() {
  const bool chooseDepth =
      cboSpideringMode_ExternalSite.ItemIndex() == 1 && chkFollowExternalURL.Checked();
  EnableAll({&txtSearchDepth_ExternalURL, &UpDown_SearchDepth_ExternalURL,
             &chkProcessFirstPageOnly_ExternalSite, &txtProcessMaxPageVisit_External,
             &UpDown_ProcessMaxPageVisit_External, &optSearchDepth_ExternalURL,
             &optProcessFirstPageOnly_ExternalSite, &cboSpiderExternalURLLoop,
             &lblSpiderExternalURLLoop, &chkSpiderBaseURLOnly, &lblPages_External,
             &lblStayWithinFullUrl_ExternalSite, &chkStayWithinFullUrl_ExternalSite},
            chooseDepth);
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
  EnableAll({&txtProcessMaxPageVisit_External, &UpDown_ProcessMaxPageVisit_External,
             &lblPages_External},
            pageCount && chkProcessFirstPageOnly_ExternalSite.Enabled());
}

void TNewSessionForm::chkStopSiteOnFirstEMailFoundClick() {
  cboStopSiteOnFirstEmaiFound.SetEnabled(chkStopSiteOnFirstEMailFound.Checked());
}

void TNewSessionForm::chkSaveExternalURLListClick() {
  cboSaveExternalURLListType.SetEnabled(chkSaveExternalURLList.Checked());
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

// ---- Page caption markers --------------------------------------------------------------------

void TNewSessionForm::UpdateExternalPageMarker() {
  TabSheet_External.SetCaption(chkFollowExternalURL.Checked() ? "外部网站 *" : "外部网站");
}

void TNewSessionForm::UpdatePageMarkers() {
  const bool narrowed = HoldsNonBlank(memIncludeFilter.Text()) ||
                        HoldsNonBlank(memExcludeFilter.Text()) || chkCheckFileDateTime.Checked();
  TabSheet_Domain.SetCaption(narrowed ? "域/URL 过滤 *" : "域/URL 过滤");
  UpdateExternalPageMarker();
}

void TNewSessionForm::PageControl1Change() { UpdatePageMarkers(); }

// ---- Keyword memo and buttons ----------------------------------------------------------------

bool TNewSessionForm::memKeywordsKeyDown(char32_t key) {
  if (key != U';' && key != U',') return true;
  App().MessageBox("逐行输入关键字", ui::MsgKind::Information, ui::MsgButtons::OK);
  return false;
}

void TNewSessionForm::btnSpamListClick() { memEmailExcludeFilter.SetLines(SpamList()); }

void TNewSessionForm::btnLoadDefaultDomainsClick() {
  memDomainList.SetLines(DefaultDomainList());
  App().MessageBox("默认域列表已添加!\r\r点击“保存”按钮保存更改。", ui::MsgKind::Information,
                   ui::MsgButtons::OK);
  FocusControl(btnLoadDefaultDomains);
}

void TNewSessionForm::btnSaveDomainListClick() {
  try {
    analysis::SaveTextFile(DomainListPath(App().ProgramFolder()), memDomainList.Text());
  } catch (const analysis::EFileError& error) {
    // Never "saved" for a list that did not reach the disk.
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return;
  }
  App().MessageBox("当前域列表已被保存!", ui::MsgKind::Information, ui::MsgButtons::OK);
}

void TNewSessionForm::btnBrowseFolderClick() {
  const auto folder = App().BrowseForFolder("选择用于保存数据的文件夹:", cboSaveFolder.Text());
  if (!folder) return;
  cboSaveFolder.SetText(*folder);
  FocusControl(cboSaveFolder);
  std::error_code ignored;
  fs::current_path(*folder, ignored);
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

// ---- Confirmation ----------------------------------------------------------------------------

bool TNewSessionForm::UrlOnlySearch() const {
  return optSearchEngines.Checked() && chkSaveExternalURLList.Checked() &&
         !chkExtractEmail.Checked();
}

bool TNewSessionForm::KeywordsEmpty() const { return !HoldsNonBlank(memKeywords.Text()); }

bool TNewSessionForm::FailsCheck(std::string& message, ui::Component*& control) {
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

void TNewSessionForm::ForceStartAddressSlash() {
  std::string address = cboMainUrl.Text();
  const std::string_view rest =
      analysis::StartsWithText(address, "http://") ? std::string_view(address).substr(7)
                                                   : std::string_view(address);
  const std::size_t lastSlash = rest.rfind('/');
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

void TNewSessionForm::btnOKClick() {
  if (cboSpideringMode_ExternalSite.ItemIndex() == 0 && !UrlOnlySearch()) {
    chkSpiderBaseURLOnly.SetChecked(true);
  }

  std::string message;
  ui::Component* control = nullptr;
  if (FailsCheck(message, control)) {
    App().MessageBox(message, ui::MsgKind::Warning, ui::MsgButtons::OK);
    if (PageControl1.ActivePage() != &TabSheet_General) {
      PageControl1.SetActivePage(&TabSheet_General);
    } else {
      FocusControl(*control);
    }
    return;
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
  SetModalResult(ui::ModalResult::OK);
}

}  // namespace quarvel::settings
