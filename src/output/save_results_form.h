#pragma once
// TSaveResultsForm: the dialog of the main window's save command. Created once at program start
// and reused; its controls keep their values between openings. It collects the source list, the
// delimiter form, the rows (all or the selected ones), the columns, the file name and the
// append choice; the save itself (SaveResults, output/save_results.h) reads them.
//
//   form.cboSource.SetItemIndex(activeTab);
//   if (form.ShowModal() == ui::ModalResult::OK) SaveResults(form, display);
//
// The stored values ("LastSavedFile", "LastSavedDelimiter", "LastSavedFile_OtherChar") are read
// when the dialog is created and written by WriteStoredValues when the main window closes.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "output/save_job.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/services.h"

namespace quarvel::output {

// The lists the dialog saves from.
struct TSaveSources {
  std::array<const ui::ListView*, 5> Lists;  // sources 0 to 4
  const ui::ListBox* InactiveSites;          // source 5
};

// Indexes of the save dialog's filter, from 1.
enum TSaveFilter { TextFilter = 1, ExcelFilter, HtmlFilter, AllFilesFilter, XlsxFilter };

class TSaveResultsForm : public ui::Form {
 public:
  TSaveResultsForm(ui::Services& services, TSaveSources sources);

  ui::Label Label2{this, "Label2"};
  ui::Label Label3{this, "Label3"};
  ui::ComboBox cboSource{this, "cboSource"};
  ui::RadioGroup RadioGroup1{this, "RadioGroup1"};
  ui::Edit txtOtherChar{this, "txtOtherChar"};
  ui::RadioGroup RadioGroup_SaveRows{this, "RadioGroup_SaveRows"};
  ui::CheckListBox CheckListBox1{this, "CheckListBox1"};
  ui::Label Label1{this, "Label1"};
  ui::Edit txtFileName{this, "txtFileName"};
  ui::Button btnBrowseFile{this, "btnBrowseFile"};
  ui::CheckBox chkAppendToFile{this, "chkAppendToFile"};
  ui::Button btnOK{this, "btnOK"};
  ui::Button btnClose{this, "btnClose"};
  ui::Button BitBtn3{this, "BitBtn3"};
  ui::FileDialogRequest SaveDialog1;

  // ---- Handlers.
  void FormShow();
  void cboSourceClick();
  void RadioGroup_SaveRowsClick();
  void txtFileNameChange();
  void RadioGroup1Click();
  void CheckListBox1MouseUp();
  void btnBrowseFileClick();
  void btnOKClick();
  void btnHelpClick();
  void btnCloseClick();

  // ---- What the save reads.
  int SourceIndex() const { return cboSource.ItemIndex(); }
  // The list view of sources 0 to 4; null for the inactive-site list.
  const ui::ListView* SourceList() const;
  const ui::ListBox& InactiveSites() const { return *sources_.InactiveSites; }
  // The ticked columns, in order.
  std::vector<std::size_t> TickedColumns() const;
  // "选定" is chosen (the rows rule keeps it only while the list has a selected row).
  bool SelectedRowsOnly() const { return RadioGroup_SaveRows.ItemIndex() == 1; }

  void WriteStoredValues(base::SettingsStore& store) const;

 private:
  void FormCreate();
  void CreateComponents();
  std::size_t SourceSelCount() const;

  TSaveSources sources_;
};

// True when the file name names a file: not empty, not ending in "/", not an existing folder.
bool HasFileNamePart(const std::string& fileName);
// The folder part of the file name, ending in "/"; empty for a bare name.
std::string FolderOf(const std::string& fileName);
// Creates the folder with every missing parent; true when it exists afterwards (an empty
// folder is the current one).
bool ForceFolder(const std::string& folder);
// The lower-cased extension with its dot (".xls"), empty when the name has none.
std::string LowerExtension(const std::string& fileName);

}  // namespace quarvel::output
