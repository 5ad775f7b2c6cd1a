// The main window's "保存" command.
#include <exception>

#include "app/main_form.h"
#include "output/save_results.h"
#include "output/save_results_form.h"

namespace quarvel::app {

bool TMainForm::btnSaveDataClick() {
  output::TSaveResultsForm& dialog = *SaveResultsForm;
  dialog.cboSource.SetItemIndex(PageControl1.ActivePageIndex());
  if (dialog.ShowModal() != ui::ModalResult::OK) return false;
  try {
    return output::SaveResults(dialog, {ProgressBar1, lblStatus});
  } catch (const std::exception& error) {
    // What the file system or the workbook writer refused reaches the user as the program's
    // standard error message; the list is untouched and can be saved elsewhere.
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return false;
  }
}

}  // namespace quarvel::app
