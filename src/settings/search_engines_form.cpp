/*
 * Runs the search-engine dialog, in which the list view itself is the working copy of the engines.
 * Rows come in from the chosen country's file or from a caller, are edited in place, and go out
 * through Engines(), which the file writer uses too. The modified_ flag links editing to closing:
 * adding or deleting sets it, a complete write or a new showing clears it, and closing writes the
 * files only while it is set. The caption's counts are computed from the rows, so code that
 * changes the list calls UpdateCaption afterwards.
 */
#include "settings/search_engines_form.h"

#include <algorithm>

#include "base/file_utils.h"
#include "base/text_compare.h"

namespace quarvel::settings {

// CreateComponents has to come first, since FormShow reads the selected country and fills the list
// view. Loading here lets Engines() return the list even if the dialog is never shown.
TSearchEnginesForm::TSearchEnginesForm(ui::Services& services)
    : ui::Form(services, "SearchEnginesForm") {
  CreateComponents();
  // The list is in place from creation on, as at every showing.
  FormShow();
}

void TSearchEnginesForm::CreateComponents() {
  SetPosition(ui::FormPosition::ScreenCenter);
  DefaultCloseAction = ui::CloseAction::Hide;
  lblHeading.SetCaption("请选择你想要使用的搜索引擎。");
  RadioGroup_Country.SetCaption("选择国家");
  RadioGroup_Country.SetColumns(2);
  RadioGroup_Country.SetItems(CountryCaptions());
  // Selected before OnClick is assigned, so this does not load a list; the constructor's FormShow
  // does that.
  RadioGroup_Country.SetItemIndex(0);
  // The name is the row's caption and the URL is column 1, the index that Engines() and the
  // selection handler read.
  ListView_Engines.SetColumns({{"引擎", 150}, {"URL", 260}});
  ListView_Engines.SetCheckboxes(true);
  lblCheckHint.SetCaption("(如果要启用/禁用指定的引擎，请选择/取消选择该引擎并确定)");
  lblEngineName.SetCaption("引擎名称:");
  lblEngineURL.SetCaption("URL:");
  btnAddEngine.SetCaption("添加新引擎");
  btnDeleteEngine.SetCaption("删除");
  btnDeleteEngine.SetEnabled(false);
  btnSelectAll.SetCaption("选择");
  btnDeselectAll.SetCaption("取消选择");
  btnOK.SetCaption("确定");
  btnCancel.SetCaption("取消");

  OnShow = [this] { FormShow(); };
  RadioGroup_Country.OnClick = [this] { RadioGroup_CountryClick(); };
  ListView_Engines.OnSelectItem = [this] { ListView_EnginesSelectItem(); };
  // The enabled count of the caption follows the check boxes; ticking is no modification.
  ListView_Engines.OnItemChecked = [this] { UpdateCaption(); };
  btnAddEngine.OnClick = [this] { btnAddEngineClick(); };
  btnDeleteEngine.OnClick = [this] { btnDeleteEngineClick(); };
  btnSelectAll.OnClick = [this] { btnSelectAllClick(); };
  btnDeselectAll.OnClick = [this] { btnDeselectAllClick(); };
  // OK goes through SaveEngines and not straight to a modal result, so that a failed write can
  // keep the dialog open.
  btnOK.OnClick = [this] { SaveEngines(); };
  btnCancel.OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
  // Closing in any way keeps an added or deleted engine: the list is saved first.
  Closed.Connect([this] {
    // After a successful OK the flag is already cleared, so the files are not written a second
    // time here.
    if (modified_) WriteEngineFiles();
  });
}

// Each showing reads the country's file again, so ticks that were changed but not saved are
// dropped. The country selection itself is kept.
void TSearchEnginesForm::FormShow() {
  Centre();
  LoadCountryEngines(CountryIndex());
  modified_ = false;
  UpdateCaption();
  // Sorting happens only here; after a change of country or UseEngines the rows keep the order
  // they came in. Saving writes the rows in whatever order the list then has.
  ListView_Engines.Sort([](const ui::ListItem& a, const ui::ListItem& b) {
    return base::CompareTextAnsi(a.Caption, b.Caption) < 0;
  });
}

void TSearchEnginesForm::LoadCountryEngines(int countryIndex) {
  ListView_Engines.BeginUpdate();
  ListView_Engines.Clear();
  const std::string file = CountryFileName(countryIndex);
  try {
    // With no file name for the index, the list simply stays empty.
    if (!file.empty()) {
      for (const TSearchEngine& engine : LoadEngineFile(App().ProgramFileToRead(file))) {
        AppendEngine(engine);
      }
    }
  } catch (const base::EFileError& error) {
    // A file that is there but cannot be read gives an empty list, and the user is told why.
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
  }
  // Stands after the catch so that BeginUpdate is also matched when the file could not be read.
  ListView_Engines.EndUpdate();
  // The old selection went with the old rows, so the edits and the delete button are brought into
  // line.
  ListView_EnginesSelectItem();
}

void TSearchEnginesForm::AppendEngine(const TSearchEngine& engine) {
  const std::size_t row = ListView_Engines.Add(engine.Name, {engine.Url});
  ListView_Engines.SetChecked(row, engine.Enabled);
}

// Leaves modified_ alone, so putting in a run's list does not by itself cause a write at closing.
void TSearchEnginesForm::UseEngines(const std::vector<TSearchEngine>& engines) {
  ListView_Engines.BeginUpdate();
  ListView_Engines.Clear();
  for (const TSearchEngine& engine : engines) AppendEngine(engine);
  ListView_Engines.EndUpdate();
  ListView_EnginesSelectItem();
  UpdateCaption();
}

// Returns a copy that includes the unticked rows with Enabled false; callers have to filter them,
// as the query expansion does.
std::vector<TSearchEngine> TSearchEnginesForm::Engines() const {
  std::vector<TSearchEngine> engines;
  for (const ui::ListItem& item : ListView_Engines.Items()) {
    engines.push_back({item.Caption, item.Column(1), item.Checked});
  }
  return engines;
}

std::string TSearchEnginesForm::CountryName() const {
  const int index = CountryIndex();
  // Guards the array access below: an index outside the country table, such as -1, gives an empty
  // name.
  if (index < 0 || index >= CountryCount) return {};
  return CountryCaptions()[static_cast<std::size_t>(index)];
}

void TSearchEnginesForm::UpdateCaption() {
  // With three rows of which two are ticked, the caption reports a total of 3 and 2 enabled.
  const auto enabled = std::count_if(ListView_Engines.Items().begin(),
                                     ListView_Engines.Items().end(),
                                     [](const ui::ListItem& item) { return item.Checked; });
  SetCaption("搜索引擎列表来自 - " + CountryName() + " (总计: " +
             std::to_string(ListView_Engines.Count()) + "，已启用: " + std::to_string(enabled) +
             ")");
}

// A list that did not reach its files is said so and stays modified, so that the next closing
// tries again.
bool TSearchEnginesForm::WriteEngineFiles() {
  const std::vector<TSearchEngine> engines = Engines();
  try {
    // Both files get the same rows. An error in either write jumps past the lines below, so the
    // flag is cleared and EnginesSaved emitted only once both are written.
    SaveEngineFile(App().ProgramFileToWrite(EngineListFileName), engines);
    SaveEngineFile(App().ProgramFileToWrite(CountryFileName(CountryIndex())), engines);
  } catch (const base::EFileError& error) {
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return false;
  }
  modified_ = false;
  UpdateCaption();
  EnginesSaved.Emit();
  return true;
}

void TSearchEnginesForm::SaveEngines() {
  if (WriteEngineFiles()) SetModalResult(ui::ModalResult::OK);
}

void TSearchEnginesForm::RadioGroup_CountryClick() {
  LoadCountryEngines(CountryIndex());
  // LoadCountryEngines does not touch the caption, which still names the previous country at this
  // point.
  UpdateCaption();
}

void TSearchEnginesForm::ListView_EnginesSelectItem() {
  // Deleting needs exactly one selected row, while the edits show the first of several. They are
  // emptied first, so that no selection leaves them blank.
  btnDeleteEngine.SetEnabled(ListView_Engines.SelCount() == 1);
  txtEngineName.SetText("");
  txtEngineURL.SetText("");
  const int row = ListView_Engines.FirstSelected();
  if (row < 0) return;
  const ui::ListItem& item = ListView_Engines.Item(static_cast<std::size_t>(row));
  txtEngineName.SetText(item.Caption);
  txtEngineURL.SetText(item.Column(1));
}

void TSearchEnginesForm::btnAddEngineClick() {
  // Returns nothing, so "return refuse(...)" reports the problem and leaves the handler in one
  // step. The focus goes to the edit to correct, or nowhere when it is null.
  const auto refuse = [this](const std::string& message, ui::MsgKind kind, ui::Edit* focus) {
    App().MessageBox(message, kind, ui::MsgButtons::OK);
    if (focus) FocusControl(*focus);
  };
  if (txtEngineName.Text().empty()) {
    return refuse("引擎名称不能为空", ui::MsgKind::Information, &txtEngineName);
  }
  if (txtEngineURL.Text().empty()) {
    return refuse("URL 不能为空", ui::MsgKind::Information, &txtEngineURL);
  }
  if (!IsHttpTemplate(txtEngineURL.Text())) {
    return refuse("无效的 URL!", ui::MsgKind::Warning, &txtEngineURL);
  }
  // At 1999 rows one more is accepted; at 2000 it is refused.
  if (ListView_Engines.Count() >= MaxEngines) {
    return refuse("无法添加超过 2000 个引擎!", ui::MsgKind::Information, nullptr);
  }
  AppendEngine({txtEngineName.Text(), txtEngineURL.Text(), true});
  modified_ = true;
  if (ListView_Engines.Count() >= 2) {
    // With three rows, last is 2: rows 0 and 1 are deselected and row 2 is selected, so the new
    // engine is the only selection. A single row skips this block.
    const std::size_t last = ListView_Engines.Count() - 1;
    ListView_Engines.MakeVisible(last);
    for (std::size_t row = 0; row < last; ++row) ListView_Engines.SetSelected(row, false);
    ListView_Engines.SetSelected(last, true);
    FocusControl(ListView_Engines);
  }
  UpdateCaption();
}

void TSearchEnginesForm::btnDeleteEngineClick() {
  const int row = ListView_Engines.FirstSelected();
  if (row < 0) {
    btnDeleteEngine.SetEnabled(false);
    return;
  }
  // A reference into the row, so the question has to be built before the row is deleted.
  const std::string& name = ListView_Engines.Item(static_cast<std::size_t>(row)).Caption;
  const std::string question =
      "你确定你想要删除引擎“" + name + "”?" + "\r" + "你无法撤消该操作。";
  if (App().MessageBox(question, ui::MsgKind::Confirmation, ui::MsgButtons::YesNo) !=
      ui::MsgAnswer::Yes) {
    return;
  }
  ListView_Engines.Delete(static_cast<std::size_t>(row));
  ListView_EnginesSelectItem();
  // Switched off whatever the selection is now, so the user must select a row again before the
  // next deletion.
  btnDeleteEngine.SetEnabled(false);
  modified_ = true;
  UpdateCaption();
}

// Leaves modified_ as it is, so ticking all rows and then cancelling does not write the files on
// that account.
void TSearchEnginesForm::SetAllChecked(bool checked) {
  for (std::size_t row = 0; row < ListView_Engines.Count(); ++row) {
    ListView_Engines.SetChecked(row, checked);
  }
  UpdateCaption();
}

void TSearchEnginesForm::btnSelectAllClick() { SetAllChecked(true); }

void TSearchEnginesForm::btnDeselectAllClick() { SetAllChecked(false); }

}  // namespace quarvel::settings
