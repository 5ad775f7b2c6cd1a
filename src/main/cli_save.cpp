/*
 * Saves the e-mail list by playing the program's save dialog once for each file. The options are
 * collected during parsing; PrepareSaves must then run before the extraction, so that the
 * addresses reach the list at all, and SaveResultFiles after it. For each file a handler is queued
 * first, and then the save button is clicked, which shows the dialog to that handler.
 */
#include "main/cli_save.h"

#include <algorithm>
#include <iostream>

#include "app/main_form.h"
#include "base/text_utils.h"
#include "output/save_results_form.h"
#include "platform/headless_services.h"

namespace quarvel::cli {
namespace {

// An item index in the dialog's RadioGroup1, so it has to follow the order of the choices there.
constexpr int CsvForm = 2;

// Compares with SameTextA just as PrepareSaves does, so a caption accepted there also matches
// here.
bool Wanted(const TSaveOptions& options, const std::string& caption) {
  return options.Columns.empty() ||
         std::any_of(options.Columns.begin(), options.Columns.end(),
                     [&caption](const std::string& c) { return base::SameTextA(c, caption); });
}

// Plays the user of the save dialog: the file name first (it decides which choices the
// dialog offers), then the delimiter form of the extension, all rows, and a click on every
// column that is not wanted.
void QueueDialog(platform::HeadlessServices& services, const TSaveOptions& options,
                 const std::string& file, int storedDelimiter) {
  // The handler runs after this function has returned, so the file name and the delimiter are
  // copied into it. The options are held by reference and must outlive the click.
  services.QueueModal("SaveResultsForm", [&options, file, storedDelimiter](ui::Form& form) {
    auto& dialog = static_cast<output::TSaveResultsForm&>(form);
    dialog.txtFileName.SetText(file);
    dialog.chkAppendToFile.SetChecked(false);
    dialog.RadioGroup1.SetItemIndex(output::LowerExtension(file) == ".csv" ? CsvForm
                                                                            : storedDelimiter);
    dialog.RadioGroup_SaveRows.SetItemIndex(0);
    for (std::size_t i = 0; i < dialog.CheckListBox1.Count(); ++i) {
      // UserToggle flips a box, so this relies on the boxes being checked when the dialog opens.
      if (!Wanted(options, dialog.CheckListBox1.Items()[i])) dialog.CheckListBox1.UserToggle(i);
    }
    dialog.btnOK.Click();
    return ui::ModalResult::None;
  });
}

}  // namespace

bool IsSaveOption(const std::string& arg) { return arg == "--save" || arg == "--save-columns"; }

std::string AddSaveOption(TSaveOptions& options, const std::string& arg, const std::string& value) {
  if (value.empty()) return arg + " needs a value";
  if (arg == "--save") {
    options.Files.push_back(value);
    return {};
  }
  // A repeated --save-columns replaces the earlier list, whereas each --save adds a file.
  options.Columns.clear();
  std::size_t start = 0;
  for (;;) {
    // For "Email, URL" the comma is at 5, giving "Email"; the next start is 6, no comma follows,
    // and the rest is trimmed to "URL". A trailing comma leaves an empty last piece, which is
    // refused.
    const std::size_t comma = value.find(',', start);
    const std::string column = base::Trim(value.substr(start, comma - start));
    if (column.empty()) return "--save-columns takes column captions separated by commas";
    options.Columns.push_back(column);
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

void PrintSaveUsage(std::ostream& out) {
  out << "  --save FILE        at the end of the run, save the e-mail list to FILE as the\n"
         "                     \"保存\" dialog would (all rows); by the extension: .csv the CSV\n"
         "                     form, .xls an Excel 5.0 workbook, .xlsx a current workbook,\n"
         "                     .htm/.html the HTML report, any other the stored delimiter form;\n"
         "                     may be given more than once\n"
         "  --save-columns A,B the columns to save, by caption (Email,URL,标题; default all)\n";
}

std::string PrepareSaves(app::TMainForm& main, const TSaveOptions& options) {
  for (const std::string& column : options.Columns) {
    const auto& columns = main.ListView_Email.Columns();
    if (std::none_of(columns.begin(), columns.end(), [&column](const ui::ListColumn& c) {
          return base::SameTextA(c.Caption, column);
        })) {
      return "--save-columns: the e-mail list has no column '" + column + "'";
    }
  }
  // The list is switched on only when there is a file to save.
  if (!options.Files.empty()) main.DisplayDatainListPanel1.SetChecked(true);
  return {};
}

bool SaveResultFiles(app::TMainForm& main, platform::HeadlessServices& services,
                     const TSaveOptions& options) {
  if (options.Files.empty()) return true;
  // Read once before the first dialog, because each handler changes this radio group. Read inside
  // the loop, it could give a .txt file after a .csv one the CSV form.
  const int storedDelimiter = main.SaveResultsForm->RadioGroup1.ItemIndex();
  main.PageControl1.SetActivePage(&main.TabSheet_Email);
  bool all = true;
  for (const std::string& file : options.Files) {
    QueueDialog(services, options, file, storedDelimiter);
    if (main.btnSaveDataClick()) {
      std::cout << "saved " << file << "\n";
    } else {
      std::cerr << "quarvel-cli: " << file << " was not saved\n";
      // One failed file does not keep the others from being tried; it only makes the overall
      // result false.
      all = false;
    }
  }
  return all;
}

}  // namespace quarvel::cli
