// The dialog's components: captions, hints, defaults and the wiring of their handlers.
#include <string>

#include "state/extraction_settings.h"
#include "settings/new_session_form.h"
#include "settings/number_checks.h"
#include "settings/stored_settings.h"

namespace quarvel::settings {
namespace {

// An up-down up to max that writes its position into its edit; it starts at the least number
// the edit takes (0 for the edits without a rule).
void Spinner(ui::UpDown& upDown, ui::Edit& edit, int max, int position) {
  upDown.SetRange(LeastNumberOf(edit.Name()).value_or(0), max);
  upDown.SetAssociate(&edit);
  upDown.SetPosition(position);
}

}  // namespace

// Builds the dialog's starting state in a fixed order. Captions, hints and single values come
// first, then the radio defaults and the active page, then the handlers, and last a direct call of
// the handlers whose rules must already hold. Setting a value before its handler is assigned means
// that no handler can run against a half-prepared form. A new default therefore belongs above the
// wiring, and if its handler enables or disables other controls, that handler also needs a call at
// the end.
void TNewSessionForm::CreateComponents() {
  SetCaption("新建搜集设置");
  SetPosition(ui::FormPosition::ScreenCenter);
  // Closing only hides the form, so the object and what its controls hold remain for the next
  // showing.
  DefaultCloseAction = ui::CloseAction::Hide;

  btnOK.SetCaption("确定");
  btnCancel.SetCaption("取消");
  btnHelp.SetCaption("帮助");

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
  btnSelectSearchEngines.SetEnabled(false);  // until the search-engine dialog is plugged in
  lblMainUrl.SetCaption("起始地址:");
  // A prefix for the user to complete. It is set while cboMainUrl has no OnChange, so
  // cboMainUrlChange does not take it for typed input.
  cboMainUrl.SetText("http://www.");
  lblURLFileName.SetCaption("文件名称:");
  btnSelectURLFile.SetCaption("...");
  btnSelectURLFile.SetHint("选择 URL 文件");
  btnURLGenerator.SetCaption("URL 生成");
  btnURLGenerator.SetEnabled(false);  // until the program supplies the generator
  optProcessMaxPageVisit.SetCaption("搜集深度");
  txtSearchDepth.SetHint("(0 = 整个网站; 1 = 当前目录;)");
  // The start position 0 is the "whole site" value of the hint above; 1 would limit the run to the
  // current directory.
  Spinner(UpDown_SearchDepth, txtSearchDepth, 100, 0);
  lblStayWithinFullUrl.SetCaption("只处理起始 URL 内的页面:");
  optGeneralProcessFirstPageOnly.SetCaption("要处理的页面数量");
  // Starts at one page, but the range begins at 0, so code that reads this edit has to cope with 0
  // as well.
  Spinner(UpDown_ProcessMaxPageVisit, txtProcessMaxPageVisit, 100, 1);
  // Hidden from the user but still wired to a handler below. Unlike its external-site counterpart,
  // it is given no checked state here.
  chkGeneralProcessFirstPageOnly.SetVisible(false);
  chkExtractEmail.SetCaption("搜集 Email");
  // Ticked and then hidden, so the user cannot untick it in the dialog; only code can change it.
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
  // The DropDownList style rules out free typing, so the choice is one of the listed entries or
  // none. No entry is selected at this point.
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
  // Entry 0 is the "or" condition: with several texts listed, a page that contains just one of
  // them is enough.
  RadioGroup_TextFilter_Condition.SetItemIndex(0);
  lblDonotExtractSites.SetCaption("禁止从下列网站中搜集任何数据:");
  chkFullDecoding.SetCaption("完整解码地址 (字符引用、[at] / (dot) 等写法、Cloudflare 保护的地址)");
  chkFullDecoding.SetChecked(true);
  chkRefuseJunkAddresses.SetCaption("拒绝没有有效域名的地址 (例如 logo@2x.png、name@host.local)");
  chkRefuseJunkAddresses.SetChecked(true);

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
  // Starts at 20 threads; the arrows allow anything from 0 to 100.
  Spinner(UpDown_MaximumThreads, txtMaximumThreads, 100, 20);
  chkRequestTimeOutPeriod.SetCaption("如果线程在指定时间内无操作则中止该线程");
  chkRequestTimeOutPeriod.SetChecked(true);
  // In seconds, as the label after it says: 60 at the start, 180 at most.
  Spinner(UpDown_RequestTimeOutPeriod, txtRequestTimeOutPeriod, 180, 60);
  lblRequestTimeOutSeconds.SetCaption("秒");
  chkStopBigBlackHoleSites.SetCaption("较大的网站: 在读取指定数量的页面后停止:");
  chkStopBigBlackHoleSites.SetChecked(true);
  // A plain edit with no up-down attached, so nothing here holds the number to a range. Code that
  // reads it has to parse and check the text itself.
  txtPageReadCountOfStopBigBlackHoleSites.SetText("5000");
  lblPageReadCountPages.SetCaption("页面");
  chkSaveExternalURLList.SetCaption("搜集所有包含 Email 的 URL 并保存为文本:");
  cboSaveExternalURLListType.SetStyle(ui::ComboBox::Style::DropDownList);
  cboSaveExternalURLListType.SetItems({"保存基本 URL", "保存完整 URL"});
  // Disabled by hand because chkSaveExternalURLList is not ticked here and its handler is not
  // among those called at the end of this method.
  cboSaveExternalURLListType.SetEnabled(false);
  lblAgent.SetCaption("代理:");
  cboAgent.SetItems({"Mozilla/3.0 (兼容)"});
  lblBinaryFilesExtList.SetCaption("二进制文件扩展名列表 (禁止从该类型的文件中搜集数据):");
  txtBinaryFilesExtList.SetHint("将不会处理下列包含文件类型文件的 URL");
  // This default and the contact-search address below come from the extraction settings' own
  // constants, so a change there reaches the dialog without an edit here.
  txtBinaryFilesExtList.SetText(state::DefaultBinaryFilesExtList);
  lblContactSearchAddress.SetCaption("联系页面搜索服务:");
  txtContactSearchAddress.SetHint(
      "智能搜集模式向该搜索服务查询每个网站的联系页面 (http://主机/; 留空则不查询)");
  txtContactSearchAddress.SetText(state::DefaultContactSearchAddress);
  chkForceBackSlash.SetCaption("强行在 URL 结尾添加反斜杠");
  chkForceBackSlash.SetHint("以路径段结尾的地址按以 \"/\" 结尾处理");
  chkForceBackSlash.SetChecked(true);
  chkForceBackSlash.SetVisible(false);
  chkShowAllErrorSites.SetCaption("在“无效域”列表中显示所有错误的网站");
  chkShowAllErrorSites.SetChecked(true);
  chkShowAllErrorSites.SetVisible(false);
  chkPoliteCrawling.SetCaption("遵守 robots.txt 的规则");
  chkPoliteCrawling.SetHint("每次搜集时读取每个主机的 robots.txt 一次，并遵守其中的 Crawl-delay");
  lblHostDelay.SetCaption("同一主机两次请求的间隔:");
  // In milliseconds; 0 asks for no pause between two requests to the same host.
  txtHostDelay.SetText("0");
  lblHostDelayUnit.SetCaption("毫秒");
  lblMaxPageSize.SetCaption("页面大小上限:");
  // Both the default and the limit named in the hint are built from the state constants, so the
  // text shown cannot drift from the values. The hint gives the unit as KB, not bytes.
  txtMaxPageSize.SetText(std::to_string(state::DefaultMaxPageSize));
  txtMaxPageSize.SetHint("最大 " + std::to_string(state::MaxPageSizeLimit) + " KB");
  lblMaxPageSizeUnit.SetCaption("KB");

  // "连接"
  lblLoginNote.SetCaption("请在下方输入登录信息。如果不需要验证那么请留空。");
  lblUserName.SetCaption("用户名: ");
  lblPassword.SetCaption("密码:");
  txtPassword.SetMasked(true);
  RDirectConnection.SetCaption("直接连接 Internet (不使用代理)");
  RProxyConnection.SetCaption("使用代理:");
  lblProxyAddress.SetCaption("地址: ");
  lblProxyPort.SetCaption("端口:");
  // Kept as text like the other plain number edits; the up-down range check does not apply to it.
  txtProxyPort.SetText("80");
  lblProxyUserName.SetCaption("用户名: ");
  lblProxyPassword.SetCaption("密码:");
  txtProxyPassword.SetMasked(true);
  chkHttpsReach.SetCaption("搜集 HTTPS 网站 (https:// 链接和地址)");
  chkHttpsReach.SetChecked(true);
  lblCertificateFile.SetCaption("证书文件 (留空则使用系统的证书):");

  // Defaults of the radio groups, set before the handlers are wired.
  optSearchEngines.SetChecked(true);
  // The two site kinds default to different modes. With the spinner positions above, the start
  // site is taken by depth 0, the whole site, while an external site is taken by page count, one
  // page.
  optProcessMaxPageVisit.SetChecked(true);
  optProcessFirstPageOnly_ExternalSite.SetChecked(true);
  // The hidden check box is ticked along with the radio button above it, so that the two agree
  // from the start.
  chkProcessFirstPageOnly_ExternalSite.SetChecked(true);
  optSaveEMailsCSV.SetChecked(true);
  RDirectConnection.SetChecked(true);
  // Chosen before PageControl1.OnChange is assigned, so PageControl1Change does not run for this
  // first page.
  PageControl1.SetActivePage(&TabSheet_General);

  // The handlers capture this without owning it. They are stored in the form and its member
  // controls, so they do not outlive the object they point to.
  OnShow = [this] { FormShow(); };
  // Connected to the closing itself and without a look at the modal result, so the settings are
  // stored after Cancel as well as after OK.
  Closed.Connect([this] { SaveStoredSettings(*this, App().Settings()); });
  btnOK.OnClick = [this] { btnOKClick(); };
  // Cancel only sets the result and skips btnOKClick.
  btnCancel.OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
  btnHelp.OnClick = [this] { btnHelpClick(); };
  OnHelp = [this] { btnHelpClick(); };
  btnURLGenerator.OnClick = [this] { btnURLGeneratorClick(); };
  // The three source buttons share one handler that is not told which was clicked, so
  // SourceOptionClick has to work from the checked states. The mode and connection pairs below
  // follow the same pattern, which is also what lets these handlers be called directly.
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
  chkPoliteCrawling.OnClick = [this] { chkPoliteCrawlingClick(); };
  // The text handlers are assigned only now, after the initial texts, so they answer to later
  // changes and not to the defaults.
  cboMainUrl.OnChange = [this] { cboMainUrlChange(); };
  memKeywords.OnChange = [this] { memKeywordsChange(); };
  txtURLFileName.OnChange = [this] { txtURLFileNameChange(); };
  PageControl1.OnChange = [this] { PageControl1Change(); };
  btnSpamList.OnClick = [this] { btnSpamListClick(); };
  btnLoadDefaultDomains.OnClick = [this] { btnLoadDefaultDomainsClick(); };
  btnSaveDomainList.OnClick = [this] { btnSaveDomainListClick(); };
  btnBrowseFolder.OnClick = [this] { btnBrowseFolderClick(); };
  btnSelectURLFile.OnClick = [this] { btnSelectURLFileClick(); };
  btnSelectSearchEngines.OnClick = [this] { btnSelectSearchEnginesClick(); };

  // The rules of the defaults, so that the dialog opens consistent before its first showing.
  SourceOptionClick();
  chkFollowExternalURLClick();
  chkFileMustContainClick();
  chkCheckFileDateTimeClick();
  ConnectionOptionClick();
  chkStopBigBlackHoleSitesClick();
  chkPoliteCrawlingClick();
}

}  // namespace quarvel::settings
