/*
 * Builds the crawler's main window and keeps its buttons, menus, timers and result lists in step
 * with the run. The constructor sets up components, columns, menus and handlers; FormCreate then
 * resets the crawl state, picks the data root, shows the window and creates the reusable dialogs.
 * During a run, phase and site changes arrive through RunPhaseChanged, SiteProgressChanged and
 * RunEnded, which store the new state and end in File1Click so that the menu shows the same
 * picture. List commands fetch their target through CurrentList, and those that remove rows
 * refresh the count label afterwards. On closing, FormClose signals an active run, then stores
 * recent lists, placement and column widths.
 */
#include "app/main_form.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "app/stop_session_form.h"
#include "base/registry.h"
#include "base/text_compare.h"
#include "crawl/crawl_engine.h"
#include "filter/email_filter_main.h"
#include "output/data_folder.h"
#include "output/save_results_form.h"
#include "settings/new_session_form.h"
#include "settings/recent_lists.h"
#include "settings/search_engines_form.h"
#include "settings/url_generator_form.h"
#include "ui/help.h"

namespace quarvel::app {

namespace fs = std::filesystem;
using base::ERegistryException;
using base::SettingsKey;

namespace {

// Page indexes of the result tabs.
constexpr int MetaTagPage = 0;
// These numbers follow the order in which the tab sheets are declared in the class. They are
// compared with ActivePageIndex, so reordering the sheets means changing them too.
constexpr int EmailPage = 1;
constexpr int FaxPage = 2;
constexpr int TelPage = 3;
constexpr int MergedListPage = 4;
constexpr int InactiveSitesPage = 5;

constexpr const char* NoRecordSelected = "未选定记录!";

// The error_code overload keeps a missing or unreadable path from throwing: such a path simply
// counts as no folder, as does an empty one.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

// Secure pages are as much a page address as plain ones.
bool HoldsUrl(const std::string& text) {
  const std::string lowered = base::LowerAscii(text);
  return lowered.find("http://") != std::string::npos ||
         lowered.find("https://") != std::string::npos;
}

using Column = ui::ListColumn;
using Align = ui::ListColumn::Align;

}  // namespace

// The handlers are connected last, when the components they use are set up. Nothing here touches
// the disk, the settings or the dialogs; that waits for FormCreate.
TMainForm::TMainForm(ui::Services& services) : ui::Form(services, "MainForm") {
  SetUpComponents();
  SetUpResultLists();
  SetUpMenus();
  WireEvents();
}

// FormDestroy runs while all members are still alive. Afterwards members go in reverse order of
// declaration, so the dialogs and the filter window, declared last, are destroyed before the lists
// and the flag they were given.
TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::SetUpComponents() {
  SetCaption("Quarvel");
  DefaultCloseAction = ui::CloseAction::Free;
  SetMinSize(725, 625);
  SetBounds(0, 0, 940, 680);

  const auto tool = [](ui::Button& button, const char* caption, const char* hint,
                       const char* glyph) {
    button.SetCaption(caption);
    button.SetHint(hint);
    button.SetGlyph(glyph);
  };
  tool(btnNew, "新建", "新建搜集", "document-new");
  tool(btnOpenData, "打开", "打开数据文件夹", "folder-open");
  tool(btnStopEnitreExtraction, "停止", "停止搜集", "process-stop");
  tool(btnPause, "暂停", "暂停 / 重新开始搜集", "media-playback-pause");
  tool(btnSaveData, "保存", "", "document-save");
  tool(btnFilterList, "过滤", "过滤 Email 列表", "view-filter");
  tool(btnExit, "退出", "", "application-exit");
  // Nothing can be stopped, paused or saved yet. RunPhaseChanged later switches the first two
  // buttons, and RunEnded or PageControl1Change the save button.
  btnStopEnitreExtraction.SetEnabled(false);
  btnPause.SetEnabled(false);
  btnSaveData.SetEnabled(false);
  btnImagePause.SetGlyph("media-playback-pause");
  btnImageRestart.SetGlyph("media-playback-start");
  btnImagePause.SetVisible(false);
  btnImageRestart.SetVisible(false);

  lblStatus.SetVisible(false);
  ProgressBar1.SetRange(0, 100);
  ProgressBar1.SetVisible(false);
  btnStopLoadingURLs.SetCaption("停止");
  btnStopLoadingURLs.SetVisible(false);

  Label6.SetCaption("总计已搜集的 Email:");
  lblInactiveSitesTotal.SetCaption("总计无效的网站:");
  lblInactiveSitesTotal.SetVisible(false);
  Label14.SetCaption("0");

  Memo1.SetReadOnly(true);
  txtCurrentSite.SetReadOnly(true);
  txtCurrentSite.SetVisible(false);
  btnStop.SetCaption("停止");
  btnStop.SetEnabled(false);
  btnStop.SetVisible(false);
  Memo2.SetVisible(false);

  const auto status = [](ui::Label& label, const char* caption, ui::Edit& field,
                         const char* text) {
    label.SetCaption(caption);
    field.SetReadOnly(true);
    field.SetText(text);
  };
  status(lblUrlQueued, "队列中的 URL:", txtUrlQueued, "0");
  status(lblURLProcessed, "已搜集的 URL:", txtURLProcessed, "0");
  status(lblThreadRunning, "正在运行的线程:", txtThreadRunning, "0");
  status(lblTransferSpeed, "传输速度:", txtTransferSpeed, "0.0 Kbps");
  status(lblTrafficReceived, "已接收的流量:", txtTrafficReceived, "0");

  // These counters hold their numbers as text and stay out of sight. ClearResults resets the same
  // eight together with the status fields, so a new counter belongs in both lists.
  for (ui::Edit* counter : {&txtURLFound, &txtURLFound_LastBox, &txtTotalPageRead,
                            &txtTotalPageRead_CurrentSite, &txtEmailFound, &txtFaxFound,
                            &txtMetaFound, &txtTelFound}) {
    counter->SetText("0");
    counter->SetVisible(false);
  }

  // count() drops the unit of the duration, so these durations must be in the unit that
  // SetInterval expects. Setting an interval does not start a timer here; RunPhaseChanged and
  // FollowSite do the switching.
  Timer_CheckRequestStatus.SetInterval(static_cast<int>(crawl::IdleCheckInterval.count()));
  Timer_DataTransferSpeed.SetInterval(static_cast<int>(crawl::SpeedInterval.count()));
  Timer_SavePending.SetInterval(static_cast<int>(crawl::PendingWriteInterval.count()));
  Timer_Checkpoint.SetInterval(static_cast<int>(crawl::CheckpointInterval().count()));

  // The start folder of both dialogs is filled in by FormCreate, once the data root is known.
  OpenDialog1.Filter = "搜集日志文件 (*.log)|*.log|所有文件 (*.*)|*.*";
  OpenDialog1.Title = "选择搜集日志文件...";
  OpenDialog1.MustExist = true;
  OpenDialog2.Filter = "文本文件 (CSV 格式)|*.txt;*.csv|所有文件|*.*";
}

void TMainForm::SetUpResultLists() {
  TabSheet_MetaTag.SetCaption("Meta 标签");
  TabSheet_Email.SetCaption("Email");
  TabSheet_Fax.SetCaption("传真");
  TabSheet_Tel.SetCaption("电话");
  TabSheet_MergedList.SetCaption("已合并的列表");
  TabSheet_InactiveSites.SetCaption("无效的网站");

  ListView_MetaTag.SetColumns({{"URL", 170}, {"基本", 100}, {"域", 80}, {"标题", 150},
                               {"描述", 150}, {"关键字", 350},
                               {"页面大小", 100, Align::Right},
                               {"页面最后修改时间", 200, Align::Center}});
  // The loops that store and restore column widths count to three because of this list, so adding
  // a column here means changing ReadListOptions and WriteRegistryValues as well.
  ListView_Email.SetColumns({{"Email", 200}, {"URL", 250}, {"标题", 300}});
  // A shared layout for the fax and telephone lists. The first caption is left blank and set on a
  // separate copy for each list, so naming one does not affect the other.
  const std::vector<Column> contactColumns = {
      {"", 170}, {"来源", 170}, {"标签", 80}, {"URL", 200}, {"标题", 300}};
  auto faxColumns = contactColumns;
  faxColumns[0].Caption = "传真";
  ListView_Fax.SetColumns(faxColumns);
  auto telColumns = contactColumns;
  telColumns[0].Caption = "电话";
  ListView_Tel.SetColumns(telColumns);
  ListView_MergedList.SetColumns(
      {{"URL", 170}, {"基本", 100}, {"域", 80}, {"标题", 150}, {"描述", 150},
       {"关键字", 350}, {"Email", 170}, {"电话", 170}, {"Tel_Source", 170},
       {"Tel_Tag", 100}, {"传真", 170}, {"Fax_Source", 170}, {"Fax_Tag", 100}});
  ListBox_InactiveSites.SetSorted(true);
}

void TMainForm::SetUpMenus() {
  const auto item = [](ui::MenuItem& menuItem, const char* caption, const char* shortCut = "") {
    menuItem.SetCaption(caption);
    menuItem.SetShortCut(shortCut);
  };
  item(File1, "文件(&F)");
  item(NewSession1, "新建搜集(&N)", "Ctrl+N");
  item(OpenSession1, "打开搜集(&O)", "Ctrl+O");
  item(StopEntireExtraction1, "停止整个搜集操作(&E)", "Ctrl+E");
  item(StopSessionNOW2, "停止当前网站搜集操作(&W)", "Ctrl+W");
  item(mnuStopQueueURL, "停止队列网站(&Q)", "Ctrl+Q");
  item(OpenDataFolder1, "打开数据文件夹(&D)", "Ctrl+D");
  item(Exit1, "退出(&X)", "Alt+X");
  // Idle state: nothing to stop yet.
  StopEntireExtraction1.SetEnabled(false);
  StopSessionNOW2.SetEnabled(false);
  mnuStopQueueURL.SetEnabled(false);

  item(Edit1, "编辑(&E)");
  item(Copy1, "复制(&C)", "Ctrl+C");
  item(Delete1, "删除(&D)", "Del");
  item(SelectAll1, "全选(&A)", "Ctrl+A");
  item(InvertSelection1, "反选(&I)", "Ctrl+I");

  item(View1, "查看(&V)");
  item(DataFolder1, "数据文件夹(&F)");
  item(CurrentKeyword1, "当前关键字(&K)");
  item(DisplayDatainListPanel1, "在“数据”标签中显示数据(&D)");
  item(AutoSaveData1, "自动将数据保存到磁盘文件中(&A)");
  // Both options start checked. ReadListOptions replaces that with the stored values when the
  // window is shown, and WriteRegistryValues saves them on closing.
  for (ui::MenuItem* check : {&DisplayDatainListPanel1, &AutoSaveData1}) {
    check->SetAutoCheck(true);
    check->SetChecked(true);
    check->SetVisible(false);
  }

  item(Help1, "帮助(&H)");
  item(Manual1, "使用说明(&I)", "F1");

  item(pmCopy, "复制(&C)");
  item(pmDelete, "删除(&D)");
  item(pmClear, "清除(&R)");
  item(pmSelectAll, "全选(&A)");
  item(pmInvertSelection, "反选(&I)");
  item(pmLoadURLInBrowser, "在浏览器中载入 &URL");
  item(pmCopySelectedURL, "复制选定的 &URL");
}

void TMainForm::WireEvents() {
  OnShow = [this] { FormShow(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  btnExit.OnClick = [this] { btnExitClick(); };
  Exit1.OnClick = [this] { btnExitClick(); };

  ListView_Email.OnColumnClick = [this](int column) { ListView_EmailColumnClick(column); };
  PageControl1.OnChange = [this] { PageControl1Change(); };
  File1.OnClick = [this] { File1Click(); };
  // The chained assignment gives the menu item and the pop-up item the same handler, so both
  // routes to a command behave alike.
  Copy1.OnClick = pmCopy.OnClick = [this] { Copy1Click(); };
  Delete1.OnClick = pmDelete.OnClick = [this] { Delete1Click(); };
  pmClear.OnClick = [this] { Clear1Click(); };
  SelectAll1.OnClick = pmSelectAll.OnClick = [this] { SelectAll1Click(); };
  InvertSelection1.OnClick = pmInvertSelection.OnClick = [this] { InvertSelection1Click(); };
  pmLoadURLInBrowser.OnClick = [this] { LoadURLInBrowser1Click(); };
  PopupMenu_InactiveSites.OnClick = [this] { PopupMenu_InactiveSitesPopup(); };
  pmCopySelectedURL.OnClick = [this] { CopySelectedURL1Click(); };
  OpenDataFolder1.OnClick = btnOpenData.OnClick = [this] { OpenDataFolder1Click(); };
  DataFolder1.OnClick = [this] { DataFolder1Click(); };
  CurrentKeyword1.OnClick = [this] { CurrentKeyword1Click(); };
  // The handler reports whether a file was written; the click has no use for that result and drops
  // it.
  btnSaveData.OnClick = [this] { btnSaveDataClick(); };
  btnFilterList.OnClick = [this] { btnFilterListClick(); };
  Manual1.OnClick = [this] { Manual1Click(); };
}

// --- Life cycle ---------------------------------------------------------------------------

void TMainForm::FormCreate() {
  ApplyWindowFonts();
  // The taskbar set-up of the original platform has no counterpart: every top-level window
  // gets its own taskbar entry and dialogs are transient for the main window.

  for (ui::ListView* list :
       {&ListView_MetaTag, &ListView_Email, &ListView_Fax, &ListView_Tel, &ListView_MergedList}) {
    list->Clear();
  }
  ListBox_InactiveSites.Clear();
  SetCaption("Quarvel");

  // Email and the inactive sites remain as visible tabs. The hidden lists still exist and are
  // still cleared and handed to the save dialog.
  for (ui::TabSheet* hidden : {&TabSheet_MetaTag, &TabSheet_Fax, &TabSheet_Tel,
                               &TabSheet_MergedList}) {
    hidden->SetTabVisible(false);
  }
  PageControl1.SetActivePage(&TabSheet_Email);
  Label6.SetVisible(true);

  ClientList.clear();
  // FormDestroy repeats this pair of resets, so the window begins and ends with the same empty
  // state.
  state::ResetRunState(State);
  State.SearchEngineDomains.Clear();

  // The entries are run together without a separator: the leading dot is what marks where the next
  // extension begins, so a new one must bring its own dot.
  State.PageExtensions = ".html.htm.shtml.shtm.phtml.stm.cgi.idc.asp.php.php3.chm";
  State.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";

  // The root must be set before the open dialogs take it as their start folder and before
  // CreateStartupForms hands it to the new-session dialog.
  RootDataFolder = output::DefaultRootDataFolder();
  std::error_code ignored;  // without a data root the dialogs open in their default folder
  fs::create_directories(RootDataFolder, ignored);
  OpenDialog1.InitialDir = OpenDialog2.InitialDir = RootDataFolder;

  // Placing the window before Show lets it appear at its stored position instead of jumping there.
  // Processing messages next gives it a chance to paint before the folder clean-up and the
  // creation of the dialogs.
  PlaceWindow();
  Show();
  App().ProcessMessages();
  output::RemoveEmptyDataFolders(RootDataFolder, App());

  CreateStartupForms();
}

void TMainForm::CreateStartupForms() {
  // The dialogs the program reuses for its whole life are created here, after the main window,
  // in this order: TNewSessionForm, TSearchEnginesForm, TSaveResultsForm, TStopSessionForm,
  // TURLGeneratorForm.
  NewSessionForm = std::make_unique<settings::TNewSessionForm>(App(), State, RootDataFolder);
  SearchEnginesForm = std::make_unique<settings::TSearchEnginesForm>(App());
  // The new-session dialog is built first and so cannot receive the search engine dialog in its
  // constructor; the link is made as soon as both exist. The URL generator is linked the same way
  // below.
  NewSessionForm->SetSearchEngines(*SearchEnginesForm);
  // The save dialog gets pointers to the live lists, not to copies, so these lists must outlive
  // it.
  SaveResultsForm = std::make_unique<output::TSaveResultsForm>(
      App(), output::TSaveSources{{&ListView_MetaTag, &ListView_Email, &ListView_Fax, &ListView_Tel,
                                   &ListView_MergedList},
                                  &ListBox_InactiveSites});
  StopSessionForm = std::make_unique<TStopSessionForm>(App());
  URLGeneratorForm = std::make_unique<settings::TURLGeneratorForm>(App());
  NewSessionForm->SetURLGenerator(*URLGeneratorForm);
}

// Restores the stored placement. A registry exception from any of the reads ends in the catch
// block, which centres the window.
void TMainForm::PlaceWindow() {
  const base::SettingsStore& store = App().Settings();
  try {
    if (base::RegReadBool(store, base::SettingsKey, "Maximized")) {
      CentreWindow();  // the size the window restores to
      SetWindowState(ui::WindowState::Maximized);
      return;
    }
    SetWindowState(ui::WindowState::Normal);
    // A stored left edge of 0 or less counts as no usable position: 1 restores the four stored
    // bounds, 0 centres the window instead.
    if (base::RegReadInteger(store, base::SettingsKey, "Left") >= 1) {
      SetPosition(ui::FormPosition::Designed);
      // The four values are read before SetBounds is entered. If one read throws, no half-restored
      // bounds are applied, and CentreWindow also replaces the position mode set just above.
      SetBounds(base::RegReadInteger(store, base::SettingsKey, "Left"),
                base::RegReadInteger(store, base::SettingsKey, "Top"),
                base::RegReadInteger(store, base::SettingsKey, "Width"),
                base::RegReadInteger(store, base::SettingsKey, "Height"));
    } else {
      CentreWindow();
    }
  } catch (const base::ERegistryException&) {
    CentreWindow();
  }
}

void TMainForm::CentreWindow() {
  SetPosition(ui::FormPosition::ScreenCenter);
  Centre();
}

void TMainForm::FormShow() { ReadListOptions(); }

void TMainForm::ReadListOptions() {
  const base::SettingsStore& store = App().Settings();
  try {
    // One name stands for both options because WriteRegistryValues stores them together. If it is
    // absent, or a read throws, an option not yet set keeps its checked default.
    if (base::RegValueExists(store, base::SettingsKey, "DisplayDatainListPanel")) {
      DisplayDatainListPanel1.SetChecked(
          base::RegReadBool(store, base::SettingsKey, "DisplayDatainListPanel"));
      AutoSaveData1.SetChecked(base::RegReadBool(store, base::SettingsKey, "AutoSaveData"));
    }
  } catch (const base::ERegistryException&) {
  }
  // A separate try block, so a failure while reading the options above does not also lose the
  // column widths. If the second width cannot be read, the first is already applied and the other
  // two keep their built-in widths.
  try {
    if (base::RegValueExists(store, base::SettingsKey, "l2Col0")) {
      for (int column = 0; column < 3; ++column) {
        ListView_Email.SetColumnWidth(
            column,
            base::RegReadInteger(store, base::SettingsKey, "l2Col" + std::to_string(column)));
      }
    }
  } catch (const base::ERegistryException&) {
  }
}

void TMainForm::FormClose(ui::CloseAction& action) {
  // The conditions are tested in this order so that the question appears only when a run is active
  // and the caller has not already settled the matter. Answering no vetoes the close before
  // anything is stored or signalled.
  if (RunActive() && !closeWithoutQuestion_ && !Confirmed("关闭该应用程序吗?")) {
    action = ui::CloseAction::None;
    return;
  }
  // The permission covers one close only; a later attempt during a run must ask again.
  closeWithoutQuestion_ = false;
  if (RunActive()) RunAbandoned.Emit();
  // The tool window stores its options and column widths as when the user closes it.
  if (FilterWindowOpen) FrmEmailFilterMain->Close();
  // The window can receive a close request while FormCreate processes messages, before the dialogs
  // exist, hence the null test here and the one for the save dialog in WriteRegistryValues.
  if (NewSessionForm) settings::SaveRecentLists(*NewSessionForm, App().Settings());
  WriteRegistryValues();
  action = ui::CloseAction::Free;
}

void TMainForm::WriteRegistryValues() {
  base::SettingsStore& store = App().Settings();
  base::RegWriteBool(store, base::SettingsKey, "Maximized", true,
                         GetWindowState() == ui::WindowState::Maximized);
  const std::pair<const char*, int> bounds[] = {
      {"Left", Left()}, {"Top", Top()}, {"Width", Width()}, {"Height", Height()}};
  for (const auto& [name, value] : bounds) {
    // A negative value is skipped, which leaves the earlier stored one in place. With Left at -8
    // and Top at 40, the new Top is written and the old Left stays.
    if (value >= 0) base::RegWriteInteger(store, base::SettingsKey, name, true, value);
  }
  base::RegWriteBool(store, base::SettingsKey, "DisplayDatainListPanel", true,
                         DisplayDatainListPanel1.Checked());
  base::RegWriteBool(store, base::SettingsKey, "AutoSaveData", true, AutoSaveData1.Checked());
  for (std::size_t column = 0; column < 3; ++column) {
    base::RegWriteInteger(store, base::SettingsKey, "l2Col" + std::to_string(column), true,
                              ListView_Email.Columns()[column].Width);
  }
  if (SaveResultsForm) SaveResultsForm->WriteStoredValues(store);
}

void TMainForm::FormDestroy() {
  state::ResetRunState(State);
  State.SearchEngineDomains.Clear();
}

void TMainForm::btnExitClick() { Close(); }

void TMainForm::CloseWithoutQuestion() {
  // The flag must be up before Close, because FormClose reads it. If the window stays open, it is
  // taken down again so that the next ordinary close asks. The member is touched after Close only
  // when the window has not closed.
  closeWithoutQuestion_ = true;
  if (!Close()) closeWithoutQuestion_ = false;
}

void TMainForm::ApplyWindowFonts() {
  // The system's general UI font stands for the icon-title font. The Vista steps (switching to
  // "Segoe UI", then "Calibri") belong to one version of the original platform and never
  // apply here.
  SetFont(App().SystemFont());
}

// Resets the counters and empties the five list views. ListBox_InactiveSites is left as it is.
void TMainForm::ClearResults() {
  ui::WaitCursor wait(App());
  lblStatus.SetCaption("正在清除结果...");
  lblStatus.SetVisible(true);

  for (ui::Edit* counter : {&txtUrlQueued, &txtURLProcessed, &txtTrafficReceived,
                            &txtThreadRunning, &txtTotalPageRead, &txtTotalPageRead_CurrentSite,
                            &txtEmailFound, &txtURLFound, &txtTelFound, &txtFaxFound,
                            &txtMetaFound, &txtURLFound_LastBox}) {
    counter->SetText("0");
  }
  // Kept out of the loop because this field shows a unit along with its number.
  txtTransferSpeed.SetText("0.0 Kbps");

  for (ui::ListView* list :
       {&ListView_MetaTag, &ListView_Email, &ListView_Fax, &ListView_Tel, &ListView_MergedList}) {
    ChangeRows(*list, [list] { list->Clear(); });
  }
  UpdateCountLabel();

  lblStatus.SetCaption("");
  lblStatus.SetVisible(false);
}

// --- Result lists -------------------------------------------------------------------------

ui::ListView& TMainForm::CurrentList() {
  // The inactive-sites page has a list box, not a list view, so it falls into the default branch
  // together with the meta tag page. Code that must tell the two apart tests the page index first,
  // as UpdateCountLabel does.
  switch (PageControl1.ActivePageIndex()) {
    case EmailPage: return ListView_Email;
    case FaxPage: return ListView_Fax;
    case TelPage: return ListView_Tel;
    case MergedListPage: return ListView_MergedList;
    default: return ListView_MetaTag;
  }
}

void TMainForm::UpdateCountLabel() {
  // The number is not kept current by the lists themselves, so code that adds or removes rows has
  // to call this afterwards. The filter window receives it as a callback for that purpose.
  const int page = PageControl1.ActivePageIndex();
  const std::size_t count =
      page == InactiveSitesPage ? ListBox_InactiveSites.Count() : CurrentList().Count();
  Label14.SetCaption(std::to_string(count));
  Label6.SetVisible(page == EmailPage);
  lblInactiveSitesTotal.SetVisible(page == InactiveSitesPage);
}

bool TMainForm::CompareEmailRows(const ui::ListItem& a, const ui::ListItem& b) const {
  // Equal texts give false in both directions, as a sort comparison requires. The order is
  // descending when the clicked column is the one last sorted ascending.
  const int order = base::CompareTextAnsi(a.Column(SortColumn), b.Column(SortColumn));
  return SortColumn == LastSortColumn ? order > 0 : order < 0;
}

void TMainForm::ListView_EmailColumnClick(int column) {
  SortColumn = column;
  // The sort has to run before LastSortColumn changes, since CompareEmailRows reads both fields to
  // find the direction.
  ListView_Email.Sort(
      [this](const ui::ListItem& a, const ui::ListItem& b) { return CompareEmailRows(a, b); });
  // Toggles the direction for the next click. Clicking column 1 three times: LastSortColumn is -1,
  // so ascending, then becomes 1; the second click sorts descending and sets it back to -1; the
  // third is ascending again. Going from column 1 to column 2 starts ascending, because 1 differs
  // from 2.
  LastSortColumn = LastSortColumn == SortColumn ? NoSortColumn : SortColumn;
}

// Callers rely on a true result before they convert FirstSelected to an unsigned row number, so
// this test has to come first.
bool TMainForm::EnsureSelection(const ui::ListView& list) {
  if (list.SelCount() > 0) return true;
  App().MessageBox(NoRecordSelected, ui::MsgKind::Information, ui::MsgButtons::OK);
  return false;
}

void TMainForm::Copy1Click() {
  ui::ListView& list = CurrentList();
  if (!EnsureSelection(list)) return;
  ui::WaitCursor wait(App());
  // A single row is copied as its bare first column, ready to paste into a field. Several rows are
  // joined with a line break after each, the last included: "a" and "b" become "a\r\nb\r\n".
  if (list.SelCount() == 1) {
    App().SetClipboardText(list.Item(static_cast<std::size_t>(list.FirstSelected())).Caption);
    return;
  }
  std::string text;
  for (const ui::ListItem& item : list.Items()) {
    if (!item.Selected) continue;
    text += item.Caption;
    text += "\r\n";
  }
  App().SetClipboardText(text);
}

void TMainForm::Delete1Click() {
  ui::ListView& list = CurrentList();
  if (!EnsureSelection(list)) return;
  if (!Confirmed("你确定你想要删除选定的行吗?")) return;
  // One row goes directly; several go through ChangeRows to avoid a repaint for each.
  if (list.SelCount() == 1) {
    list.Delete(static_cast<std::size_t>(list.FirstSelected()));
  } else {
    ChangeRows(list, [&list] { list.DeleteSelected(); });
  }
  UpdateCountLabel();
}

void TMainForm::Clear1Click() {
  ui::ListView& list = CurrentList();
  // No selection is needed here, because the command empties the whole list whatever is marked.
  if (!Confirmed("你确定你想要删除所有行吗?")) return;
  ChangeRows(list, [&list] { list.Clear(); });
  UpdateCountLabel();
}

void TMainForm::SelectAll1Click() {
  ui::ListView& list = CurrentList();
  ChangeRows(list, [&list] {
    for (std::size_t row = 0; row < list.Count(); ++row) list.SetSelected(row, true);
  });
}

void TMainForm::InvertSelection1Click() {
  ui::ListView& list = CurrentList();
  ChangeRows(list, [&list] {
    for (std::size_t row = 0; row < list.Count(); ++row) list.SetSelected(row, !list.Selected(row));
  });
}

// The change runs at once, between the two update calls, and is not kept. That is why callers may
// capture local variables by reference.
void TMainForm::ChangeRows(ui::ListView& list, const std::function<void()>& change) {
  ui::WaitCursor wait(App());
  list.BeginUpdate();
  change();
  list.EndUpdate();
}

bool TMainForm::Confirmed(const std::string& question) {
  return App().MessageBox(question, ui::MsgKind::Confirmation, ui::MsgButtons::YesNo) ==
         ui::MsgAnswer::Yes;
}

void TMainForm::LoadURLInBrowser1Click() {
  ui::ListView& list = CurrentList();
  if (!EnsureSelection(list)) return;
  // With several rows selected, the first one decides which page is opened.
  const ui::ListItem& item = list.Item(static_cast<std::size_t>(list.FirstSelected()));
  // The first column is tried, then the others from left to right, and the loop stops at the first
  // match. In the e-mail list the caption is the address, so the match normally comes from
  // SubItems[0], the URL column. The pointer refers to text inside the row, and the whole cell is
  // handed to the shell.
  const std::string* address = HoldsUrl(item.Caption) ? &item.Caption : nullptr;
  for (std::size_t i = 0; !address && i < item.SubItems.size(); ++i) {
    if (HoldsUrl(item.SubItems[i])) address = &item.SubItems[i];
  }
  if (address) {
    App().ShellOpen(*address);
  } else {
    App().MessageBox("无效的 URL!", ui::MsgKind::Information, ui::MsgButtons::OK);
  }
}

void TMainForm::PopupMenu_InactiveSitesPopup() {
  pmCopySelectedURL.SetEnabled(ListBox_InactiveSites.ItemIndex() >= 0);
}

void TMainForm::CopySelectedURL1Click() {
  const int index = ListBox_InactiveSites.ItemIndex();
  // A negative index means nothing is selected. It is tested again here because it would turn into
  // a huge position when converted to unsigned.
  if (index < 0) return;
  App().SetClipboardText(ListBox_InactiveSites.Items()[static_cast<std::size_t>(index)]);
}

void TMainForm::PageControl1Change() {
  UpdateCountLabel();
  const int page = PageControl1.ActivePageIndex();
  // Outside the inactive-sites page the e-mail list decides whether saving is offered, whichever
  // tab is open.
  const std::size_t rows =
      page == InactiveSitesPage ? ListBox_InactiveSites.Count() : ListView_Email.Count();
  btnSaveData.SetEnabled(!RunActive() && rows > 0);
  // The filter tool works on ListView_Email alone, so its button is off on the other pages.
  btnFilterList.SetEnabled(page == EmailPage);
}

void TMainForm::File1Click() {
  // Starting or opening a session follows the state of btnNew, which RunPhaseChanged enables only
  // in the idle phase.
  NewSession1.SetEnabled(btnNew.Enabled());
  OpenSession1.SetEnabled(btnNew.Enabled());
  StopEntireExtraction1.SetEnabled(RunActive());
  // While paused, stopping the current site is unavailable, but stopping the entire run above
  // remains possible.
  StopSessionNOW2.SetEnabled(RunActive() && runPhase_ != crawl::TRunPhase::Paused);
  mnuStopQueueURL.SetEnabled(RunActive() && !State.StopQueueing);
  // During a run the tool bar button is off, yet this item stays usable so the folder can be
  // opened while it fills.
  OpenDataFolder1.SetEnabled(btnOpenData.Enabled() || RunActive());
}

// --- Following the run ------------------------------------------------------------------------

void TMainForm::RunPhaseChanged(crawl::TRunPhase phase) {
  // Stored first because FollowSite, RunActive and File1Click, reached further down, all read it.
  runPhase_ = phase;
  const bool idle = phase == crawl::TRunPhase::Idle;
  const bool paused = phase == crawl::TRunPhase::Paused;
  btnNew.SetEnabled(idle);
  // Going idle does not switch the button back on: RunEnded does that after checking that the
  // run's folder exists.
  if (!idle) btnOpenData.SetEnabled(false);
  // When paused, this button is off and btnPause stays on as the way to continue. When running,
  // both are on; when idle, both are off.
  btnStopEnitreExtraction.SetEnabled(!idle && !paused);
  btnPause.SetEnabled(!idle);
  btnPause.SetCaption(paused ? "继续" : "暂停");
  btnPause.SetGlyph(paused ? btnImageRestart.Glyph() : btnImagePause.Glyph());
  // The save and checkpoint timers keep going through a pause, unlike the site timers in
  // FollowSite, so results waiting to be written are not held back until the run continues.
  const bool going = phase == crawl::TRunPhase::Running || paused;
  Timer_SavePending.SetEnabled(going);
  Timer_Checkpoint.SetEnabled(going);
  FollowSite();
}

void TMainForm::SiteProgressChanged(bool inProgress) {
  siteInProgress_ = inProgress;
  FollowSite();
}

// Both the run phase and the site progress decide the result, so either change comes through here.
// Pausing in the middle of a site turns the stop button and timers off, and continuing turns them
// on again without a new progress message.
void TMainForm::FollowSite() {
  const bool active = siteInProgress_ && runPhase_ != crawl::TRunPhase::Paused;
  btnStop.SetEnabled(active);
  Timer_CheckRequestStatus.SetEnabled(active);
  Timer_DataTransferSpeed.SetEnabled(active);
  // Refreshes the menu even when it is closed, since the short cuts depend on the items being
  // enabled.
  File1Click();
}

void TMainForm::RunEnded(crawl::TRunEndReason reason) {
  // This ending leaves the save and folder buttons as they were.
  if (reason == crawl::TRunEndReason::NoServer) return;
  // Rows in either list are enough, whichever tab is open: no e-mails but 3 inactive sites enables
  // saving. PageControl1Change applies the narrower rule for the chosen tab when the user
  // switches.
  btnSaveData.SetEnabled(ListBox_InactiveSites.Count() > 0 || ListView_Email.Count() > 0);
  btnOpenData.SetEnabled(IsFolder(State.DownloadSession.SaveInFolder));
  // Must follow the line that sets btnOpenData, because the menu item for the data folder copies
  // that button's state.
  File1Click();
}

void TMainForm::OpenDataFolder1Click() {
  const std::string& folder = State.DownloadSession.SaveInFolder;
  // Checked again at the click, as the folder may have been removed since the button was enabled.
  if (IsFolder(folder)) {
    App().ShellOpen(folder);
  } else {
    App().MessageBox("文件未找到!", ui::MsgKind::Information, ui::MsgButtons::OK);
  }
}

// The data folder is the data root, the parent of every run folder.
void TMainForm::DataFolder1Click() {
  if (IsFolder(RootDataFolder)) {
    App().ShellOpen(RootDataFolder);
  } else {
    App().MessageBox("未找到文件夹!\r" + RootDataFolder, ui::MsgKind::Information,
                     ui::MsgButtons::OK);
  }
}

void TMainForm::btnFilterListClick() {
  // While the window is open, another click just brings it back with its state intact. After it
  // has closed, a fresh one is built.
  if (!FilterWindowOpen) {
    // Frees the closed window before its successor is built. With the assignment alone, both would
    // exist for a moment, tied to the same list and flag.
    FrmEmailFilterMain.reset();
    FrmEmailFilterMain = std::make_unique<filter::TFrmEmailFilterMain>(
        App(), filter::TMainEmailList{ListView_Email, [this] { UpdateCountLabel(); },
                                      FilterWindowOpen});
    FrmEmailFilterMain->FormCreate();
  }
  FrmEmailFilterMain->Show();
  // Showing a minimized window need not restore it, so its state is set back to normal explicitly.
  if (FrmEmailFilterMain->GetWindowState() == ui::WindowState::Minimized) {
    FrmEmailFilterMain->SetWindowState(ui::WindowState::Normal);
  }
}

void TMainForm::CurrentKeyword1Click() {
  // The keywords come from the new-session dialog itself, so FormCreate must have created it
  // before this command can run.
  const ui::Memo& keywords = NewSessionForm->memKeywords;
  // This early return also protects the shortening below: with no text, size() - 2 would wrap
  // round to an enormous length.
  if (keywords.Lines().empty()) {
    App().MessageBox("没有运行中的关键字!", ui::MsgKind::Information, ui::MsgButtons::OK);
    return;
  }
  // Two keywords "a" and "b" give "a\r\nb\r\n", six bytes; cutting two leaves "a\r\nb", so the
  // break between them survives.
  std::string text = keywords.Text();
  text.resize(text.size() - 2);  // the memo's text without the line break after its last line
  App().MessageBox("当前关键字: " + text, ui::MsgKind::Information, ui::MsgButtons::OK);
}

void TMainForm::Manual1Click() { ui::OpenManual(App()); }

}  // namespace quarvel::app
