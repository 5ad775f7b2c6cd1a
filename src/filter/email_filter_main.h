#pragma once
// TFrmEmailFilterMain ("Email 过滤"): the e-mail filter tool window. Half a second after it
// opens it copies the main window's e-mail list into its input list (or the user loads a list
// file); a filter run sorts the input rows into the filtered and the skipped list; the
// filtered list can replace the main window's list, and any list can be saved.
//
// Import, load, filter and copy are long loops that keep the window responsive: they show the
// progress panel, can be cancelled with "取消" ("已取消"), and keep what they did so far.
// Closing the window during one of them cancels it and closes once it has stopped.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "filter/options.h"
#include "filter/options_form.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/pages.h"
#include "ui/services.h"
#include "ui/timer.h"

namespace quarvel::filter {

class TEmailFilter;

// What the tool sees of the main window: its e-mail list, the refresh of its record count, and
// the program-wide flag that tells the main window whether the tool window is open.
struct TMainEmailList {
  ui::ListView& List;
  std::function<void()> CountChanged;
  bool& FilterWindowOpen;
};

// Raised by the cancel check; its message is "已取消".
class ECancel : public std::runtime_error {
 public:
  ECancel();
};

class TFrmEmailFilterMain : public ui::Form {
 public:
  TFrmEmailFilterMain(ui::Services& services, TMainEmailList mainList);
  ~TFrmEmailFilterMain() override;

  // Event handlers. Each command reports its failure (and "已取消") in a message box.
  void FormCreate();
  void Timer1Timer();
  void BtnLoadClick();
  void BtnFilterClick();
  void BtnCopyClick();
  void BtnSaveClick();
  void BtnCancelClick();
  void PgcListChange();
  void FormClose(ui::CloseAction& action);
  void BitBtn3Click();

  // The work. These throw ECancel when cancelled and base::EFileError for files.
  void ImportMainList();
  void LoadListFile(const std::string& fileName);
  void RunFilter();
  void CopyBackToMain();
  void SaveListFile(const std::string& fileName, const ui::ListView& list);

  void BeginProgress(std::int64_t maximum);
  void EndProgress();
  // Moves the bar when the position has gone one step on (a step is a hundredth of the range, at
  // least 1): then the tab captions are refreshed and pending messages processed.
  void SetProgress(std::int64_t position);
  void CheckCancel() const;
  bool Busy() const { return PnlProgress.Visible(); }

  void UpdateTabCaptions();
  void UpdateButtons();
  void LoadColumnWidths(ui::ListView& list);
  void SaveColumnWidths(const ui::ListView& list);

  // The list on the active tab.
  ui::ListView& ActiveList();

  ui::PageControl PgcList{this, "PgcList"};
  ui::TabSheet TbsInput{this, "TbsInput", PgcList};
  ui::TabSheet TbsFiltered{this, "TbsFiltered", PgcList};
  ui::TabSheet TbsSkipped{this, "TbsSkipped", PgcList};
  ui::ListView LvwInput{this, "LvwInput"};
  ui::ListView LvwFiltered{this, "LvwFiltered"};
  ui::ListView LvwSkipped{this, "LvwSkipped"};

  ui::Panel PnlProgress{this, "PnlProgress"};
  ui::Label Label1{this, "Label1"};
  ui::ProgressBar Pbr{this, "Pbr"};

  ui::Button BitBtnFilter{this, "BitBtnFilter"};
  ui::Button BitBtnLoad{this, "BitBtnLoad"};
  ui::Button btnOK{this, "btnOK"};
  ui::Button BitBtnCopy{this, "BitBtnCopy"};
  ui::Button BitBtnCancel{this, "BitBtnCancel"};
  ui::Button BitBtn3{this, "BitBtn3"};

  ui::FileDialogRequest DlgOpen;
  ui::FileDialogRequest DlgSave;
  ui::Timer Timer1{this, "Timer1"};

  TOptions Options;

 private:
  // Runs a command; its error is shown as the application shows errors, and a close asked for
  // while it ran happens now.
  void Command(const std::function<void()>& command);
  // Saves the options; an error is reported and the command goes on with them in memory.
  void StoreOptions();
  // Asks for a list file (DlgOpen or DlgSave) in the folder last used; the chosen file's folder
  // becomes that folder, and the options are saved.
  std::optional<std::string> ChooseFile(ui::FileDialogRequest& dialog, std::string& lastFolder);
  // The end of every long operation, whatever way it ends.
  void EndOperation();

  TMainEmailList main_;
  std::int64_t progressStep_ = 1;
  bool cancelRequested_ = false;
  bool closeRequested_ = false;
  // The run going on, whose counts the tab captions show meanwhile.
  const TEmailFilter* run_ = nullptr;
};

}  // namespace quarvel::filter
