/*
 * Builds the save dialog, keeps its controls in step with each other, and lets the save read the
 * choices back. The constructor creates the controls and handlers first and then loads the stored
 * values into them. Each opening runs the source, rows and file-name rules again, because the
 * controls still hold what the previous opening left. The source decides the column list, and the
 * extension of the file name decides whether delimiter and append apply, except for the inactive
 * sites, where both stay locked. OK checks the name and creates its folder; the caller writes the
 * file after the modal result.
 */
#include "output/save_results_form.h"

#include <filesystem>
#include <system_error>

#include "base/registry.h"
#include "base/text_compare.h"
#include "ui/help.h"

namespace quarvel::output {
namespace {

namespace fs = std::filesystem;

// Position of "其他字符" among the RadioGroup1 items; the two must change together.
constexpr int OtherCharForm = 3;
constexpr const char* InactiveSitesColumn = "无效的网站列表";
constexpr const char* MissingFileName = "未输入文件名称!";

bool IsFolder(const std::string& path) {
  // With the error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code error;
  return fs::is_directory(path, error);
}

// The names whose save writes a workbook or a report: no append, no delimiter.
bool IsWorkbookOrReport(const std::string& extension) {
  return extension == ".xls" || extension == ".xlsx" || extension == ".htm" ||
         extension == ".html";
}

// The extension a chosen name gets from the filter it was chosen with; empty: keep the name.
std::string FilterExtension(int filterIndex, bool hasExtension) {
  switch (filterIndex) {
    case TextFilter: return ".txt";
    case ExcelFilter: return ".xls";
    case HtmlFilter: return ".html";
    case XlsxFilter: return ".xlsx";
    // All files: "report" becomes "report.txt", while "report.csv" keeps its own extension.
    default: return hasExtension ? "" : ".txt";
  }
}

}  // namespace

bool HasFileNamePart(const std::string& fileName) {
  return !fileName.empty() && fileName.back() != '/' && !IsFolder(fileName);
}

std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  // The slash stays in the result, so "/list.txt" gives "/" and not the empty string that stands
  // for the current folder.
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

bool ForceFolder(const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code error;
  if (!IsFolder(folder)) fs::create_directories(folder, error);
  // Looks at the disk again, since create_directories also returns false when there was nothing to
  // create.
  return IsFolder(folder);
}

std::string LowerExtension(const std::string& fileName) {
  return base::LowerAscii(fs::path(fileName).extension().string());
}

TSaveResultsForm::TSaveResultsForm(ui::Services& services, TSaveSources sources)
    : ui::Form(services, "SaveResultsForm"), sources_(sources) {
  // The radio and combo items must exist before FormCreate selects among them.
  CreateComponents();
  FormCreate();
}

void TSaveResultsForm::CreateComponents() {
  SetCaption("将数据保存为文本 / CSV、Excel、Html 格式");
  SetPosition(ui::FormPosition::ScreenCenter);
  DefaultCloseAction = ui::CloseAction::Hide;

  Label2.SetCaption("记录来源:");
  cboSource.SetStyle(ui::ComboBox::Style::DropDownList);
  // The order is the source numbering: the first five entries index TSaveSources::Lists, the last
  // is the inactive-site list.
  cboSource.SetItems({"Meta 标签", "Email", "传真", "电话", "已合并的列表", "无效的网站"});
  // Hidden from the user: the caller sets the source, and FormShow copies its text into Label3.
  cboSource.SetVisible(false);
  RadioGroup1.SetCaption("分隔符格式");
  // The positions are the form numbers that DelimiterForm takes and the settings store, so
  // reordering would change the meaning of a stored value.
  RadioGroup1.SetItems({"行", "Tab", "CSV", "其他字符"});
  RadioGroup_SaveRows.SetCaption("保存结果");
  RadioGroup_SaveRows.SetItems({"所有", "选定"});
  RadioGroup_SaveRows.SetItemIndex(0);
  Label1.SetCaption("文件名称:");
  btnBrowseFile.SetCaption("...");
  chkAppendToFile.SetCaption("追加到文件");
  btnOK.SetCaption("保存");
  btnClose.SetCaption("取消");
  BitBtn3.SetCaption("帮助");

  // The entries must keep the order of TSaveFilter, because FilterExtension receives their
  // position, counted from 1.
  SaveDialog1.Filter =
      "文本文件 (*.txt)|*.txt|Excel 文件 (*.xls)|*.xls|HTML 文件 (*.html)|*.htm;*.html|"
      "所有文件 (*.*)|*.*|Excel 工作簿 (*.xlsx)|*.xlsx";

  OnShow = [this] { FormShow(); };
  cboSource.OnChange = [this] { cboSourceClick(); };
  RadioGroup_SaveRows.OnClick = [this] { RadioGroup_SaveRowsClick(); };
  txtFileName.OnChange = [this] { txtFileNameChange(); };
  RadioGroup1.OnClick = [this] { RadioGroup1Click(); };
  CheckListBox1.OnClickCheck = [this] { CheckListBox1MouseUp(); };
  CheckListBox1.OnClick = [this] { CheckListBox1MouseUp(); };
  btnBrowseFile.OnClick = [this] { btnBrowseFileClick(); };
  btnOK.OnClick = [this] { btnOKClick(); };
  btnClose.OnClick = [this] { btnCloseClick(); };
  BitBtn3.OnClick = [this] { btnHelpClick(); };
  OnHelp = [this] { btnHelpClick(); };
}

void TSaveResultsForm::FormCreate() {
  cboSource.SetItemIndex(0);
  RadioGroup1.SetItemIndex(0);
  const base::SettingsStore& store = App().Settings();
  // Each value has its own try block, so one that cannot be read keeps its default without
  // stopping the others.
  try {
    txtFileName.SetText(base::RegReadString(store, base::SettingsKey, "LastSavedFile"));
  } catch (const base::ERegistryException&) {
  }
  try {
    RadioGroup1.SetItemIndex(base::RegReadInteger(store, base::SettingsKey, "LastSavedDelimiter"));
  } catch (const base::ERegistryException&) {
  }
  // A stored index that leaves nothing selected falls back to the first form.
  if (RadioGroup1.ItemIndex() == -1) RadioGroup1.SetItemIndex(0);
  try {
    txtOtherChar.SetText(base::RegReadString(store, base::SettingsKey, "LastSavedFile_OtherChar"));
  } catch (const base::ERegistryException&) {
  }
  if (txtOtherChar.Text().empty()) txtOtherChar.SetText(";");
}

// Stores the controls as they stand, whether or not the last opening ended with OK.
void TSaveResultsForm::WriteStoredValues(base::SettingsStore& store) const {
  base::RegWriteString(store, base::SettingsKey, "LastSavedFile", true, txtFileName.Text());
  base::RegWriteInteger(store, base::SettingsKey, "LastSavedDelimiter", true,
                        RadioGroup1.ItemIndex());
  base::RegWriteString(store, base::SettingsKey, "LastSavedFile_OtherChar", true,
                       txtOtherChar.Text());
}

const ui::ListView* TSaveResultsForm::SourceList() const {
  const int source = SourceIndex();
  // No selection (-1) gives null as well, so the index into Lists stays within 0 to 4.
  if (source < MetaTagSource || source >= InactiveSitesSource) return nullptr;
  return sources_.Lists[static_cast<std::size_t>(source)];
}

std::size_t TSaveResultsForm::SourceSelCount() const {
  const ui::ListView* list = SourceList();
  return list ? list->SelCount() : sources_.InactiveSites->SelCount();
}

std::vector<std::size_t> TSaveResultsForm::TickedColumns() const {
  std::vector<std::size_t> columns;
  // A position in the box equals the list view's column index, because cboSourceClick adds the
  // captions in column order.
  for (std::size_t i = 0; i < CheckListBox1.Count(); ++i) {
    if (CheckListBox1.Checked(i)) columns.push_back(i);
  }
  return columns;
}

// ---- Handlers -----------------------------------------------------------------------------

void TSaveResultsForm::FormShow() {
  if (Position() == ui::FormPosition::ScreenCenter) Centre();
  FocusControl(txtFileName);
  // The source rule comes first: after an inactive-site opening it frees only the rows group, and
  // txtFileNameChange below then sets the delimiter and append controls from the name.
  cboSourceClick();
  RadioGroup_SaveRowsClick();
  Label3.SetCaption(cboSource.Text());
  txtFileNameChange();
}

// Rebuilds the column box with every column ticked, so ticks removed in an earlier opening do not
// carry over.
void TSaveResultsForm::cboSourceClick() {
  CheckListBox1.Clear();
  if (SourceIndex() == InactiveSitesSource) {
    chkAppendToFile.SetChecked(false);
    chkAppendToFile.SetEnabled(false);
    RadioGroup1.SetEnabled(false);
    RadioGroup_SaveRows.SetEnabled(false);
    CheckListBox1.Add(InactiveSitesColumn);
    CheckListBox1.SetChecked(0, true);
    return;
  }
  RadioGroup_SaveRows.SetEnabled(true);
  const ui::ListView* list = SourceList();
  if (!list) return;
  std::vector<std::string> captions;
  for (const ui::ListColumn& column : list->Columns()) captions.push_back(column.Caption);
  CheckListBox1.SetItems(std::move(captions));
  for (std::size_t i = 0; i < CheckListBox1.Count(); ++i) CheckListBox1.SetChecked(i, true);
}

void TSaveResultsForm::RadioGroup_SaveRowsClick() {
  // Without a selected row, "选定" would save nothing, so the choice returns to "所有".
  if (SelectedRowsOnly() && SourceSelCount() == 0) RadioGroup_SaveRows.SetItemIndex(0);
}

void TSaveResultsForm::txtFileNameChange() {
  const std::string& name = txtFileName.Text();
  btnOK.SetEnabled(!name.empty());
  // The inactive-site list is written as plain lines whatever the name, so the locks set by
  // cboSourceClick must stand.
  if (name.empty() || SourceIndex() == InactiveSitesSource) return;
  // A disabled group shows its caption in grey, an enabled one in the normal text colour.
  const bool textForm = !IsWorkbookOrReport(LowerExtension(name));
  // The tick is not restored later: going from "a.xls" back to "a.txt" enables the box but leaves
  // it clear.
  if (!textForm) chkAppendToFile.SetChecked(false);
  chkAppendToFile.SetEnabled(textForm);
  RadioGroup1.SetEnabled(textForm);
  txtOtherChar.SetEnabled(textForm);
}

void TSaveResultsForm::RadioGroup1Click() {
  // Focus moves only while the dialog is showing, not for a choice set while it is hidden.
  if (Visible() && RadioGroup1.ItemIndex() == OtherCharForm) FocusControl(txtOtherChar);
}

void TSaveResultsForm::CheckListBox1MouseUp() {
  if (CheckListBox1.Count() == 0) return;
  // A disabled delimiter group stands for a workbook, a report or the inactive sites; there a
  // click cannot leave the first column unticked.
  if (!RadioGroup1.Enabled() && !CheckListBox1.Checked(0)) CheckListBox1.SetChecked(0, true);
  if (SourceIndex() == InactiveSitesSource) CheckListBox1.SetChecked(0, true);
}

void TSaveResultsForm::btnBrowseFileClick() {
  const std::string& current = txtFileName.Text();
  const std::string folder = FolderOf(current);
  std::error_code error;
  // Starts in the folder of the current name if that exists, otherwise in the program's current
  // folder.
  SaveDialog1.InitialDir = !current.empty() && !folder.empty() && IsFolder(folder)
                               ? folder
                               : fs::current_path(error).string();
  const std::optional<std::string> chosen = App().SaveFileName(SaveDialog1);
  if (!chosen) return;
  fs::path name(*chosen);
  const std::string extension = FilterExtension(SaveDialog1.FilterIndex, name.has_extension());
  // Replaces only the last extension: "sites.csv" chosen with the Excel filter becomes
  // "sites.xls".
  if (!extension.empty()) name.replace_extension(extension);
  txtFileName.SetText(name.string());
  App().ProcessMessages();
}

void TSaveResultsForm::btnOKClick() {
  const std::string& name = txtFileName.Text();
  // Returning without a modal result keeps the dialog open for another name.
  if (!HasFileNamePart(name)) {
    App().MessageBox(MissingFileName, ui::MsgKind::Warning, ui::MsgButtons::OK);
    return;
  }
  const std::string folder = FolderOf(name);
  // The folder is created here, before the save starts, so it remains even if the save then fails.
  if (!ForceFolder(folder)) {
    App().MessageBox("无法创建文件夹:\r" + folder + "\r\r" + "请使用其他文件夹来保存该文件。",
                     ui::MsgKind::Warning, ui::MsgButtons::OK);
    return;
  }
  SetModalResult(ui::ModalResult::OK);
}

void TSaveResultsForm::btnHelpClick() { ui::OpenHelpTopic(App(), "save_dialog.htm"); }

void TSaveResultsForm::btnCloseClick() { SetModalResult(ui::ModalResult::Cancel); }

}  // namespace quarvel::output
