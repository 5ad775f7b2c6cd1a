#pragma once
// The save of the main window's "保存" command once its dialog closed with OK: checks the file
// name and its folder, then writes the chosen list as plain lines (the inactive-site list), an
// Excel workbook (".xls", ".xlsx"), an HTML report (".htm", ".html") or text in the chosen
// delimiter form (any other name), showing its progress in the main window.

#include "output/save_results_form.h"
#include "ui/controls.h"

namespace quarvel::output {

// The main-window components a save shows its progress in.
struct TSaveDisplay {
  ui::ProgressBar& ProgressBar1;
  ui::Label& lblStatus;
};

// Returns whether the file was written. Warnings and questions go through the dialog's
// services; an input/output or workbook error is thrown after the file is closed and the
// display restored. The source list is never changed.
bool SaveResults(const TSaveResultsForm& form, TSaveDisplay display);

}  // namespace quarvel::output
