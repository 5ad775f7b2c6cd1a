#pragma once
// The main window: tool bar, progress strip, result tabs, URL log, status strip and menus, with
// the start-up, placement and closing rules and the commands of the result lists. It owns the
// crawl state and the list of active HTTP clients; the run commands (app/run_commands.h) take
// references to the public components and fields below and wire their handlers ("新建", the
// timers, the stop commands ...) onto them, which call the crawl engine.

#include <functional>
#include <memory>
#include <string>

#include "crawl/run_events.h"
#include "state/crawl_state.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/pages.h"
#include "ui/services.h"
#include "ui/timer.h"

namespace quarvel::settings {
class TNewSessionForm;
class TSearchEnginesForm;
class TURLGeneratorForm;
}  // namespace quarvel::settings
namespace quarvel::output {
class TSaveResultsForm;
}

namespace quarvel::filter {
class TFrmEmailFilterMain;
}

namespace quarvel::app {

class TStopSessionForm;

class TMainForm : public ui::Form {
 public:
  explicit TMainForm(ui::Services& services);
  ~TMainForm() override;

  // Life cycle. The program calls FormCreate once after construction; FormShow runs when the
  // window is first shown, FormClose when it is asked to close, FormDestroy before it goes.
  void FormCreate();
  void FormShow();
  void FormClose(ui::CloseAction& action);
  void FormDestroy();

  void ClearResults();
  void btnExitClick();
  void ApplyWindowFonts();

  // The window follows the run: the tool bar, the pause caption and glyph, the current-site stop
  // and the timers change with the engine's phase and the site's progress.
  void RunPhaseChanged(crawl::TRunPhase phase);
  void SiteProgressChanged(bool inProgress);
  // Closes the window without the closing question (the user has already said so).
  void CloseWithoutQuestion();
  // The window is closing while a run goes on (after the user agreed): the run must keep what
  // it found before the program ends.
  ui::Signal<> RunAbandoned;
  // A run ended: its results can be saved and its folder opened.
  void RunEnded(crawl::TRunEndReason reason);
  crawl::TRunPhase RunPhase() const { return runPhase_; }
  bool RunActive() const { return runPhase_ != crawl::TRunPhase::Idle; }

  // Result lists (the current list view follows the active tab).
  void UpdateCountLabel();
  ui::ListView& CurrentList();
  void ListView_EmailColumnClick(int column);
  void PageControl1Change();
  void Copy1Click();
  void Delete1Click();
  void Clear1Click();
  void SelectAll1Click();
  void InvertSelection1Click();
  void LoadURLInBrowser1Click();
  void CopySelectedURL1Click();
  void PopupMenu_InactiveSitesPopup();
  // The File menu's items follow their commands: set when the menu opens and whenever the run
  // changes, so that their short cuts work exactly while they are enabled.
  void File1Click();
  void OpenDataFolder1Click();
  void DataFolder1Click();
  void CurrentKeyword1Click();
  // "保存": the list of the current tab to a file through the save dialog (save_data.cpp).
  // Returns whether a file was written.
  bool btnSaveDataClick();
  void btnFilterListClick();
  void Manual1Click();

  // --- Tool bar ------------------------------------------------------------------------------
  ui::Button btnNew{this, "btnNew"};
  ui::Button btnOpenData{this, "btnOpenData"};
  ui::Button btnStopEnitreExtraction{this, "btnStopEnitreExtraction"};
  ui::Button btnPause{this, "btnPause"};
  ui::Button btnSaveData{this, "btnSaveData"};
  ui::Button btnFilterList{this, "btnFilterList"};
  ui::Button btnExit{this, "btnExit"};
  // Invisible holders of the two pictures btnPause shows while running and while paused.
  ui::Button btnImagePause{this, "btnImagePause"};
  ui::Button btnImageRestart{this, "btnImageRestart"};

  // --- Progress strip ------------------------------------------------------------------------
  ui::Label lblStatus{this, "lblStatus"};
  ui::ProgressBar ProgressBar1{this, "ProgressBar1"};
  ui::Button btnStopLoadingURLs{this, "btnStopLoadingURLs"};

  // --- Counter above the tabs ----------------------------------------------------------------
  ui::Label Label6{this, "Label6"};
  ui::Label lblInactiveSitesTotal{this, "lblInactiveSitesTotal"};
  ui::Label Label14{this, "Label14"};

  // --- Result tabs ---------------------------------------------------------------------------
  ui::PageControl PageControl1{this, "PageControl1"};
  ui::TabSheet TabSheet_MetaTag{this, "TabSheet_MetaTag", PageControl1};
  ui::TabSheet TabSheet_Email{this, "TabSheet_Email", PageControl1};
  ui::TabSheet TabSheet_Fax{this, "TabSheet_Fax", PageControl1};
  ui::TabSheet TabSheet_Tel{this, "TabSheet_Tel", PageControl1};
  ui::TabSheet TabSheet_MergedList{this, "TabSheet_MergedList", PageControl1};
  ui::TabSheet TabSheet_InactiveSites{this, "TabSheet_InactiveSites", PageControl1};
  ui::ListView ListView_MetaTag{this, "ListView_MetaTag"};
  ui::ListView ListView_Email{this, "ListView_Email"};
  ui::ListView ListView_Fax{this, "ListView_Fax"};
  ui::ListView ListView_Tel{this, "ListView_Tel"};
  ui::ListView ListView_MergedList{this, "ListView_MergedList"};
  ui::ListBox ListBox_InactiveSites{this, "ListBox_InactiveSites"};

  // --- Log panel -----------------------------------------------------------------------------
  ui::Memo Memo1{this, "Memo1"};
  ui::Edit txtCurrentSite{this, "txtCurrentSite"};
  ui::Button btnStop{this, "btnStop"};
  ui::Memo Memo2{this, "Memo2"};

  // --- Status strip --------------------------------------------------------------------------
  ui::Label lblUrlQueued{this, "lblUrlQueued"};
  ui::Edit txtUrlQueued{this, "txtUrlQueued"};
  ui::Label lblURLProcessed{this, "lblURLProcessed"};
  ui::Edit txtURLProcessed{this, "txtURLProcessed"};
  ui::Label lblThreadRunning{this, "lblThreadRunning"};
  ui::Edit txtThreadRunning{this, "txtThreadRunning"};
  ui::Label lblTransferSpeed{this, "lblTransferSpeed"};
  ui::Edit txtTransferSpeed{this, "txtTransferSpeed"};
  ui::Label lblTrafficReceived{this, "lblTrafficReceived"};
  ui::Edit txtTrafficReceived{this, "txtTrafficReceived"};

  // --- Hidden counters -----------------------------------------------------------------------
  ui::Edit txtURLFound{this, "txtURLFound"};                // sites to process
  ui::Edit txtURLFound_LastBox{this, "txtURLFound_LastBox"};  // external URLs found
  ui::Edit txtTotalPageRead{this, "txtTotalPageRead"};
  ui::Edit txtTotalPageRead_CurrentSite{this, "txtTotalPageRead_CurrentSite"};
  ui::Edit txtEmailFound{this, "txtEmailFound"};
  ui::Edit txtFaxFound{this, "txtFaxFound"};
  ui::Edit txtMetaFound{this, "txtMetaFound"};
  ui::Edit txtTelFound{this, "txtTelFound"};

  // --- Timers (handlers belong to the request cycle) -----------------------------------------
  ui::Timer Timer_CheckRequestStatus{this, "Timer_CheckRequestStatus"};
  ui::Timer Timer_DataTransferSpeed{this, "Timer_DataTransferSpeed"};
  // While a run goes on: its data files are written every 30 seconds, its checkpoint every
  // minute.
  ui::Timer Timer_SavePending{this, "Timer_SavePending"};
  ui::Timer Timer_Checkpoint{this, "Timer_Checkpoint"};

  // --- Open dialogs (shown through Services::OpenFileName) ------------------------------------
  ui::FileDialogRequest OpenDialog1;
  ui::FileDialogRequest OpenDialog2;

  // --- Main menu -----------------------------------------------------------------------------
  ui::MenuItem File1{this, "File1"};
  ui::MenuItem NewSession1{this, "NewSession1", &File1};
  ui::MenuItem OpenSession1{this, "OpenSession1", &File1};
  ui::MenuItem StopEntireExtraction1{this, "StopEntireExtraction1", &File1};
  ui::MenuItem StopSessionNOW2{this, "StopSessionNOW2", &File1};
  ui::MenuItem mnuStopQueueURL{this, "mnuStopQueueURL", &File1};
  ui::MenuItem OpenDataFolder1{this, "OpenDataFolder1", &File1};
  ui::MenuItem Exit1{this, "Exit1", &File1};

  ui::MenuItem Edit1{this, "Edit1"};
  ui::MenuItem Copy1{this, "Copy1", &Edit1};
  ui::MenuItem Delete1{this, "Delete1", &Edit1};
  ui::MenuItem SelectAll1{this, "SelectAll1", &Edit1};
  ui::MenuItem InvertSelection1{this, "InvertSelection1", &Edit1};

  ui::MenuItem View1{this, "View1"};
  ui::MenuItem DataFolder1{this, "DataFolder1", &View1};
  ui::MenuItem CurrentKeyword1{this, "CurrentKeyword1", &View1};
  ui::MenuItem DisplayDatainListPanel1{this, "DisplayDatainListPanel1", &View1};
  ui::MenuItem AutoSaveData1{this, "AutoSaveData1", &View1};

  ui::MenuItem Help1{this, "Help1"};
  ui::MenuItem Manual1{this, "Manual1", &Help1};

  // Pop-up menu of the list views.
  ui::MenuItem PopupMenu_List{this, "PopupMenu_List"};
  ui::MenuItem pmCopy{this, "pmCopy", &PopupMenu_List};
  ui::MenuItem pmDelete{this, "pmDelete", &PopupMenu_List};
  ui::MenuItem pmClear{this, "pmClear", &PopupMenu_List};
  ui::MenuItem pmSelectAll{this, "pmSelectAll", &PopupMenu_List};
  ui::MenuItem pmInvertSelection{this, "pmInvertSelection", &PopupMenu_List};
  ui::MenuItem pmLoadURLInBrowser{this, "pmLoadURLInBrowser", &PopupMenu_List};
  // Pop-up menu of the failed-site list.
  ui::MenuItem PopupMenu_InactiveSites{this, "PopupMenu_InactiveSites"};
  ui::MenuItem pmCopySelectedURL{this, "pmCopySelectedURL", &PopupMenu_InactiveSites};

  // --- State ---------------------------------------------------------------------------------
  state::CrawlState State;
  state::TClientList ClientList;
  // The data root, ending in "/"; parent of the run folders.
  std::string RootDataFolder;
  // The new-extraction dialog, created once by FormCreate and reused for every run.
  std::unique_ptr<settings::TNewSessionForm> NewSessionForm;
  // The search engine dialog, likewise; the new-extraction dialog opens it.
  std::unique_ptr<settings::TSearchEnginesForm> SearchEnginesForm;
  // The save dialog, likewise.
  std::unique_ptr<output::TSaveResultsForm> SaveResultsForm;
  // The stop question, likewise.
  std::unique_ptr<TStopSessionForm> StopSessionForm;
  std::unique_ptr<settings::TURLGeneratorForm> URLGeneratorForm;

  // Sort state of the e-mail list: the column last clicked, and the column whose sort was
  // ascending last time (NoSortColumn: none).
  static constexpr int NoSortColumn = -1;
  int SortColumn = 0;
  int LastSortColumn = NoSortColumn;

  // The e-mail filter tool, while its window is open (the flag); a closed one is freed by the
  // next "过滤", outside the window's own handlers.
  bool FilterWindowOpen = false;
  std::unique_ptr<filter::TFrmEmailFilterMain> FrmEmailFilterMain;

 private:
  crawl::TRunPhase runPhase_ = crawl::TRunPhase::Idle;
  bool siteInProgress_ = false;
  bool closeWithoutQuestion_ = false;
  // The current-site stop and the watch timers: a site is being crawled and not paused.
  void FollowSite();
  void SetUpComponents();
  void SetUpMenus();
  void SetUpResultLists();
  void WireEvents();
  void CreateStartupForms();
  void PlaceWindow();
  void CentreWindow();
  void ReadListOptions();
  void WriteRegistryValues();
  bool EnsureSelection(const ui::ListView& list);
  bool Confirmed(const std::string& question);
  // Runs a change of many rows with the hourglass up and the list's repainting suspended.
  void ChangeRows(ui::ListView& list, const std::function<void()>& change);
  bool CompareEmailRows(const ui::ListItem& a, const ui::ListItem& b) const;
};

}  // namespace quarvel::app
