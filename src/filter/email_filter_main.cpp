// The filter window's life cycle, commands, progress display, captions and button states. The
// work of the commands is in email_filter_lists.cpp.
#include "filter/email_filter_main.h"

#include <algorithm>

#include "base/finally.h"
#include "crawl/count_text.h"
#include "filter/email_filter.h"
#include "settings/capture_text.h"
#include "ui/help.h"

namespace quarvel::filter {
namespace {

// Progress moves in at most this many steps, so that a list of any length costs the display
// a hundred refreshes.
constexpr std::int64_t ProgressSteps = 50;

// The folder part of a file name, with its trailing "/"; empty for a bare name.
std::string FolderOf(const std::string& fileName) {
  // The slash is kept: "/home/me/a.txt" gives "/home/me/".
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string CountCaption(const char* name, std::size_t count) {
  return std::string(name) + " (" + crawl::CountText(static_cast<state::TCounter>(count)) + ")";
}

}  // namespace

ECancel::ECancel() : std::runtime_error("已取消") {}

TFrmEmailFilterMain::TFrmEmailFilterMain(ui::Services& services, TMainEmailList mainList)
    : ui::Form(services, "FrmEmailFilterMain"), main_(std::move(mainList)) {
  SetCaption("Email 过滤");
  SetPosition(ui::FormPosition::ScreenCenter);
  SetBounds(0, 0, 900, 560);
  SetMinSize(520, 320);

  const std::vector<ui::ListColumn> rowColumns = {{"Email", 190}, {"URL", 230}, {"标题", 170}};
  LvwInput.SetColumns(rowColumns);
  LvwFiltered.SetColumns(rowColumns);
  // The skipped rows have a fourth column for the reason the filter gave.
  auto skippedColumns = rowColumns;
  skippedColumns.push_back({"原因", 150});
  LvwSkipped.SetColumns(skippedColumns);

  PnlProgress.SetVisible(false);
  Label1.SetCaption("进度  ");
  const auto button = [](ui::Button& bitBtn, const char* caption, const char* glyph) {
    bitBtn.SetCaption(caption);
    bitBtn.SetGlyph(glyph);
  };
  button(BitBtnFilter, "过滤", "view-filter");
  button(BitBtnLoad, "导入", "document-open");
  button(btnOK, "保存", "document-save");
  button(BitBtnCopy, "复制", "edit-copy");
  button(BitBtnCancel, "取消", "process-stop");
  button(BitBtn3, "帮助", "help-contents");
  // Cancel is enabled only between BeginProgress and EndProgress, while there is a loop to stop.
  BitBtnCancel.SetEnabled(false);

  DlgOpen.Filter = "文本文件 (*.txt)|*.txt|CSV 文件 (*.csv)|*.csv|所有文件 (*.*)|*.*";
  DlgOpen.MustExist = true;
  DlgSave.Filter = "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*";
  DlgSave.DefaultExt = ".txt";
  Timer1.SetInterval(500);

  OnShow = [this] {
    if (Position() == ui::FormPosition::ScreenCenter) {
      Centre();
      SetPosition(ui::FormPosition::Designed);  // later showings keep where the user put it
    }
  };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  BitBtnLoad.OnClick = [this] { BtnLoadClick(); };
  BitBtnFilter.OnClick = [this] { BtnFilterClick(); };
  BitBtnCopy.OnClick = [this] { BtnCopyClick(); };
  btnOK.OnClick = [this] { BtnSaveClick(); };
  BitBtnCancel.OnClick = [this] { BtnCancelClick(); };
  BitBtn3.OnClick = OnHelp = [this] { BitBtn3Click(); };
  PgcList.OnChange = [this] { PgcListChange(); };
}

TFrmEmailFilterMain::~TFrmEmailFilterMain() = default;

// --- Life cycle ---------------------------------------------------------------------------

void TFrmEmailFilterMain::FormCreate() {
  main_.FilterWindowOpen = true;
  // The options come first, because the column widths loaded below are stored in them.
  Options.LoadOptions(App().ProgramFileToRead(EmailFilterFileName));
  PgcList.SetActivePage(&TbsInput);
  for (ui::ListView* list : {&LvwInput, &LvwFiltered, &LvwSkipped}) LoadColumnWidths(*list);
  UpdateTabCaptions();
  UpdateButtons();
  // Starts the import of the main list: Timer1Timer runs it once, after the interval.
  Timer1.SetEnabled(true);
}

void TFrmEmailFilterMain::FormClose(ui::CloseAction& action) {
  Timer1.SetEnabled(false);  // a window closed at once never imports
  if (Busy()) {
    // The running loop must not lose its window: it is cancelled, and the window closes as
    // soon as the loop has stopped (Command).
    cancelRequested_ = true;
    closeRequested_ = true;
    action = ui::CloseAction::None;
    return;
  }
  App().ProcessMessages();
  // The widths go into Options before StoreOptions writes the file; the other way round they would
  // be lost.
  for (const ui::ListView* list : {&LvwInput, &LvwFiltered, &LvwSkipped}) SaveColumnWidths(*list);
  StoreOptions();
  main_.FilterWindowOpen = false;
  action = ui::CloseAction::Free;
}

// Runs a button or timer command and shows what it throws in a message box. ECancel is itself a
// std::exception, so its handler must stand first or a close would no longer be quiet.
void TFrmEmailFilterMain::Command(const std::function<void()>& command) {
  try {
    command();
  } catch (const ECancel& cancel) {
    // A close cancels quietly.
    if (!closeRequested_) App().MessageBox(cancel.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
  } catch (const std::exception& error) {
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
  }
  // Carries out a close that FormClose put off. By now the command's stack is unwound; if another
  // operation is still running, the request stays set. The flag is cleared before Close, which
  // goes through FormClose again and this time saves the widths and options.
  if (closeRequested_ && !Busy()) {
    closeRequested_ = false;
    Close();
  }
}

// A failed save is reported but not thrown on, so the command that asked for it continues and a
// closing window still closes.
void TFrmEmailFilterMain::StoreOptions() {
  try {
    Options.SaveOptions(App().ProgramFileToWrite(EmailFilterFileName));
  } catch (const std::exception& error) {
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
  }
}

// --- Commands -----------------------------------------------------------------------------

void TFrmEmailFilterMain::Timer1Timer() {
  // Switched off before the import, which processes messages: a further tick would otherwise start
  // a second import inside the first.
  Timer1.SetEnabled(false);
  Command([this] { ImportMainList(); });
}

void TFrmEmailFilterMain::BtnLoadClick() {
  Command([this] {
    if (const auto fileName = ChooseFile(DlgOpen, Options.LastLoadFolder)) LoadListFile(*fileName);
  });
}

void TFrmEmailFilterMain::BtnFilterClick() {
  Command([this] {
    if (!TFrmOptions::Execute(App(), Options)) return;
    // Created only after the dialog was accepted, and it also runs when the filter is cancelled.
    // It runs after RunFilter has returned or thrown, when the rows sorted so far are already in
    // the lists.
    const base::TFinally showResult([this] {
      PgcList.SetActivePage(&TbsFiltered);
      UpdateButtons();
    });
    // Saved before the run, so a cancelled run does not lose the chosen options.
    StoreOptions();
    RunFilter();
  });
}

void TFrmEmailFilterMain::BtnCopyClick() {
  Command([this] { CopyBackToMain(); });
}

void TFrmEmailFilterMain::BtnSaveClick() {
  Command([this] {
    if (const auto fileName = ChooseFile(DlgSave, Options.LastSaveFolder)) {
      // Saves the list of the page in front, not always the filtered one.
      SaveListFile(*fileName, ActiveList());
    }
  });
}

std::optional<std::string> TFrmEmailFilterMain::ChooseFile(ui::FileDialogRequest& dialog,
                                                           std::string& lastFolder) {
  dialog.InitialDir = lastFolder;
  // The dialog is recognised by its address, so callers must pass the member itself; a copy of
  // DlgSave would open as a load dialog.
  const bool save = &dialog == &DlgSave;
  auto fileName = save ? App().SaveFileName(dialog) : App().OpenFileName(dialog);
  if (!fileName) return std::nullopt;
  // lastFolder refers to a field of Options, so the StoreOptions call below writes the new folder
  // to the file. A dismissed dialog has returned before this and leaves the folder as it was.
  lastFolder = FolderOf(*fileName);
  StoreOptions();
  return fileName;
}

// Only sets the flag; the running loop stops when it next reaches CheckCancel.
void TFrmEmailFilterMain::BtnCancelClick() { cancelRequested_ = true; }

void TFrmEmailFilterMain::PgcListChange() { UpdateButtons(); }

void TFrmEmailFilterMain::BitBtn3Click() {
  ui::OpenHelpTopic(App(), "email_filter.htm");
}

// --- Progress -----------------------------------------------------------------------------

void TFrmEmailFilterMain::BeginProgress(std::int64_t maximum) {
  PnlProgress.SetVisible(true);
  Pbr.SetRange(0, maximum);
  Pbr.SetPosition(0);
  // 1000 rows give a step of 20. Below 50 the division gives 0, which is raised to 1.
  progressStep_ = std::max<std::int64_t>(1, maximum / ProgressSteps);
  // Without this reset, a cancel from the operation before would stop the new one at its first
  // row.
  cancelRequested_ = false;
  for (ui::Button* button : {&BitBtnFilter, &BitBtnLoad, &BitBtnCopy}) button->SetEnabled(false);
  BitBtnCancel.SetEnabled(true);
}

void TFrmEmailFilterMain::EndProgress() {
  PnlProgress.SetVisible(false);
  for (ui::Button* button : {&BitBtnFilter, &BitBtnLoad, &BitBtnCopy}) button->SetEnabled(true);
  BitBtnCancel.SetEnabled(false);
}

// The order counts: EndProgress enables the three command buttons regardless of the lists, and
// UpdateButtons then disables those that have nothing to work on.
void TFrmEmailFilterMain::EndOperation() {
  UpdateTabCaptions();
  EndProgress();
  UpdateButtons();
}

void TFrmEmailFilterMain::SetProgress(std::int64_t position) {
  // Smaller moves cost nothing: with a step of 20, positions 1 to 19 return here and 20 refreshes.
  // Messages are processed only past this point, so a cancel click is noticed at the next step,
  // not at the next row.
  if (std::abs(position - Pbr.Position()) < progressStep_) return;
  UpdateTabCaptions();
  Pbr.SetPosition(position);
  App().ProcessMessages();
}

void TFrmEmailFilterMain::CheckCancel() const {
  // The exception leaves the loop of the operation, whose TFinally objects restore the window on
  // the way out, and ends in Command.
  if (cancelRequested_) throw ECancel();
}

// --- Captions, buttons, column widths ------------------------------------------------------

void TFrmEmailFilterMain::UpdateTabCaptions() {
  TbsInput.SetCaption(CountCaption("输入", LvwInput.Count()));
  // During a run the sorted rows are still inside the filter and the two lists are empty, so the
  // counts come from run_. RunFilter resets it before it fills the lists.
  TbsFiltered.SetCaption(CountCaption("已过滤", run_ ? run_->KeptCount() : LvwFiltered.Count()));
  TbsSkipped.SetCaption(CountCaption("已跳过", run_ ? run_->SkippedCount() : LvwSkipped.Count()));
}

void TFrmEmailFilterMain::UpdateButtons() {
  BitBtnFilter.SetEnabled(!Busy() && LvwInput.Count() > 0);
  btnOK.SetEnabled(!Busy() && ActiveList().Count() > 0);
  // Copying also needs the filtered page in front, which is why a change of page updates the
  // buttons.
  BitBtnCopy.SetEnabled(!Busy() && LvwFiltered.Count() > 0 && PgcList.ActivePage() == &TbsFiltered);
}

ui::ListView& TFrmEmailFilterMain::ActiveList() {
  if (PgcList.ActivePage() == &TbsFiltered) return LvwFiltered;
  if (PgcList.ActivePage() == &TbsSkipped) return LvwSkipped;
  // The input list also serves as the answer when neither of the other pages is active.
  return LvwInput;
}

void TFrmEmailFilterMain::LoadColumnWidths(ui::ListView& list) {
  for (std::size_t i = 0; i < list.Columns().size(); ++i) {
    const auto width =
        settings::WholeNumber(Options.ColumnSize(list.Name() + "_" + list.Columns()[i].Caption));
    // A missing or unreadable entry leaves the width set in the constructor.
    if (width) list.SetColumnWidth(i, *width);
  }
}

void TFrmEmailFilterMain::SaveColumnWidths(const ui::ListView& list) {
  for (const ui::ListColumn& column : list.Columns()) {
    // The key must be built exactly as in LoadColumnWidths. It contains the caption, so renaming a
    // column drops its stored width.
    Options.SetColumnSize(list.Name() + "_" + column.Caption, std::to_string(column.Width));
  }
}

}  // namespace quarvel::filter
