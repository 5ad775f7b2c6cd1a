// The save dialog's rules: creation from the stored values, what showing does, the source,
// rows, column and file-name rules, browsing and confirming.
#include "output/save_results_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "../ui/test_services.h"
#include "base/registry.h"
#include "support/temp_folder.h"

namespace quarvel::output {
namespace {

// Answers the dialog from fields a test fills in and keeps what it was asked, so messages, file
// requests and opened pages can be checked without a screen.
class DialogServices : public ui::NullServices {
 public:
  ui::MsgAnswer MessageBox(const std::string& text, ui::MsgKind kind, ui::MsgButtons) override {
    Messages.push_back(text);
    Kinds.push_back(kind);
    return ui::MsgAnswer::OK;
  }
  std::optional<std::string> SaveFileName(ui::FileDialogRequest& request) override {
    // Recorded before the filter is changed, so a stored request shows what the form asked for,
    // not what was chosen.
    Requests.push_back(request);
    if (ChosenFilter) request.FilterIndex = *ChosenFilter;
    // An empty optional stands for a cancelled dialog.
    return Chosen;
  }
  bool ShellOpen(const std::string& target) override {
    Opened.push_back(target);
    return true;
  }
  std::string ProgramFolder() override { return Folder; }
  std::vector<std::string> Messages;
  std::vector<ui::MsgKind> Kinds;
  std::vector<ui::FileDialogRequest> Requests;
  std::vector<std::string> Opened;
  std::string Folder = "/";
  std::optional<std::string> Chosen;
  std::optional<int> ChosenFilter;
};

class SaveResultsFormTest : public testing::TempFolderTest {
 protected:
  SaveResultsFormTest() {
    // The position in the array is the source number: list 0 has the columns of MetaTagSource,
    // list 1 those of EmailSource.
    lists[0].SetColumns({{"URL"}, {"基本"}, {"域"}, {"标题"}, {"描述"}, {"关键字"}});
    lists[1].SetColumns({{"Email"}, {"URL"}, {"标题"}});
    for (int i = 0; i < 3; ++i) lists[1].Add("a" + std::to_string(i) + "@x.com", {"u", "t"});
  }
  // Makes a new form on each call, so it reads the stored values afresh; the settings live in
  // services and outlast the form.
  TSaveResultsForm& Create() {
    form = std::make_unique<TSaveResultsForm>(
        services, TSaveSources{{&lists[0], &lists[1], &lists[2], &lists[3], &lists[4]}, &inactive});
    return *form;
  }
  // The dialog as the save command opens it for a tab.
  TSaveResultsForm& Open(int source) {
    // An existing form is shown again with its earlier entries. The source has to be set before
    // DoShow, because showing loads the columns of the source chosen by then.
    if (!form) Create();
    form->cboSource.SetItemIndex(source);
    form->DoShow();
    return *form;
  }
  // Gives one text per column, "+" for ticked and "-" for unticked, so a single comparison covers
  // order, names and ticks.
  std::vector<std::string> Columns() const {
    std::vector<std::string> ticked;
    for (std::size_t i = 0; i < form->CheckListBox1.Count(); ++i) {
      ticked.push_back((form->CheckListBox1.Checked(i) ? "+" : "-") + form->CheckListBox1.Items()[i]);
    }
    return ticked;
  }
  // Takes effect at the next Create; a form that already exists keeps its values.
  void Store(const char* name, const std::string& text) {
    base::RegWriteString(services.Settings(), base::SettingsKey, name, true, text);
  }

  DialogServices services;
  std::array<ui::ListView, 5> lists{ui::ListView{nullptr, "a"}, ui::ListView{nullptr, "b"},
                                    ui::ListView{nullptr, "c"}, ui::ListView{nullptr, "d"},
                                    ui::ListView{nullptr, "e"}};
  ui::ListBox inactive{nullptr, "inactive"};
  // Declared last and so destroyed first, while the lists and services it refers to are still
  // there.
  std::unique_ptr<TSaveResultsForm> form;
};

TEST_F(SaveResultsFormTest, CreationTakesTheStoredValuesOrTheDefaults) {
  Create();
  EXPECT_EQ(form->RadioGroup1.ItemIndex(), 0);
  EXPECT_EQ(form->txtOtherChar.Text(), ";");
  EXPECT_EQ(form->txtFileName.Text(), "");
  EXPECT_EQ(form->RadioGroup_SaveRows.ItemIndex(), 0);
  EXPECT_FALSE(form->chkAppendToFile.Checked());
  EXPECT_FALSE(form->cboSource.Visible());

  Store("LastSavedFile", "/tmp/emails.csv");
  base::RegWriteInteger(services.Settings(), base::SettingsKey, "LastSavedDelimiter", true, 2);
  Store("LastSavedFile_OtherChar", "|");
  Create();
  EXPECT_EQ(form->txtFileName.Text(), "/tmp/emails.csv");
  EXPECT_EQ(form->RadioGroup1.ItemIndex(), 2);
  EXPECT_EQ(form->txtOtherChar.Text(), "|");

  // A delimiter out of range or of the wrong type, an empty character: the defaults.
  base::RegWriteInteger(services.Settings(), base::SettingsKey, "LastSavedDelimiter", true, 9);
  Store("LastSavedFile_OtherChar", "");
  Create();
  EXPECT_EQ(form->RadioGroup1.ItemIndex(), 0);
  EXPECT_EQ(form->txtOtherChar.Text(), ";");
  // The number 2 would be in range, but here it is stored as text, so the type alone sends the
  // group back to 0.
  Store("LastSavedDelimiter", "2");
  Create();
  EXPECT_EQ(form->RadioGroup1.ItemIndex(), 0);

  form->txtFileName.SetText("/data/out.txt");
  form->RadioGroup1.SetItemIndex(3);
  form->txtOtherChar.SetText("#");
  // Create replaces the form below, so the values found afterwards can only have come through the
  // settings.
  form->WriteStoredValues(services.Settings());
  Create();
  EXPECT_EQ(form->txtFileName.Text(), "/data/out.txt");
  EXPECT_EQ(form->RadioGroup1.ItemIndex(), 3);
  EXPECT_EQ(form->txtOtherChar.Text(), "#");
}

TEST_F(SaveResultsFormTest, ShowingLoadsTheColumnsOfTheSourceAndItsName) {
  Open(EmailSource);
  EXPECT_EQ(Columns(), (std::vector<std::string>{"+Email", "+URL", "+标题"}));
  EXPECT_EQ(form->Label3.Caption(), "Email");
  EXPECT_EQ(form->FocusedControl(), &form->txtFileName);
  EXPECT_FALSE(form->btnOK.Enabled());  // no file name yet
  form->SetModalResult(ui::ModalResult::Cancel);

  Open(MetaTagSource);
  EXPECT_EQ(Columns().size(), 6u);
  EXPECT_EQ(form->Label3.Caption(), "Meta 标签");
  EXPECT_TRUE(form->RadioGroup_SaveRows.Enabled());
}

TEST_F(SaveResultsFormTest, InactiveSiteSourceHasOnePseudoColumnAndNoTextChoices) {
  // Append is ticked while the e-mail source still allows it, so the checks below show that
  // changing the source clears the tick.
  Open(EmailSource).chkAppendToFile.SetChecked(true);
  form->txtFileName.SetText("/tmp/sites.txt");
  Open(InactiveSitesSource);
  EXPECT_EQ(Columns(), (std::vector<std::string>{"+无效的网站列表"}));
  EXPECT_FALSE(form->chkAppendToFile.Checked());
  EXPECT_FALSE(form->chkAppendToFile.Enabled());
  EXPECT_FALSE(form->RadioGroup1.Enabled());
  EXPECT_FALSE(form->RadioGroup_SaveRows.Enabled());
  EXPECT_EQ(form->SourceList(), nullptr);
  // The single pseudo column stays ticked when the user clicks it, so this source cannot end up
  // without a column.
  form->CheckListBox1.UserToggle(0);
  EXPECT_TRUE(form->CheckListBox1.Checked(0));
}

TEST_F(SaveResultsFormTest, WorkbookAndReportNamesTakeAwayAppendAndDelimiter) {
  Open(EmailSource).chkAppendToFile.SetChecked(true);
  // The mixed case names show that the extension is compared without regard to case.
  for (const char* name : {"/tmp/a.xls", "/tmp/a.XLSX", "/tmp/a.htm", "/tmp/a.Html"}) {
    SCOPED_TRACE(name);
    // A text name and a fresh tick start each round, so it is the name under test that takes the
    // tick away.
    form->txtFileName.SetText("/tmp/a.txt");
    form->chkAppendToFile.SetChecked(true);
    form->txtFileName.SetText(name);
    EXPECT_TRUE(form->btnOK.Enabled());
    EXPECT_FALSE(form->chkAppendToFile.Checked());
    EXPECT_FALSE(form->chkAppendToFile.Enabled());
    EXPECT_FALSE(form->RadioGroup1.Enabled());
    EXPECT_FALSE(form->txtOtherChar.Enabled());
    // The first column cannot be unticked while the delimiter is disabled; the others can.
    form->CheckListBox1.UserToggle(0);
    form->CheckListBox1.UserToggle(2);
    EXPECT_EQ(Columns(), (std::vector<std::string>{"+Email", "+URL", "-标题"}));
    // Ticks the third column again, for the next round and for the comparison after the loop.
    form->CheckListBox1.UserToggle(2);
  }
  form->txtFileName.SetText("/tmp/a.csv");
  EXPECT_TRUE(form->chkAppendToFile.Enabled());
  EXPECT_TRUE(form->RadioGroup1.Enabled());
  EXPECT_TRUE(form->txtOtherChar.Enabled());
  // With the delimiter enabled again, the first column can be unticked like the others.
  form->CheckListBox1.UserToggle(0);
  EXPECT_EQ(Columns(), (std::vector<std::string>{"-Email", "+URL", "+标题"}));
  form->txtFileName.SetText("");
  EXPECT_FALSE(form->btnOK.Enabled());
}

TEST_F(SaveResultsFormTest, SelectedRowsNeedASelectedRow) {
  // No row is selected yet, so the choice falls back to entry 0 at once.
  Open(EmailSource).RadioGroup_SaveRows.SetItemIndex(1);
  EXPECT_EQ(form->RadioGroup_SaveRows.ItemIndex(), 0);
  lists[1].SetSelected(2, true);
  form->RadioGroup_SaveRows.SetItemIndex(1);
  EXPECT_TRUE(form->SelectedRowsOnly());
  form->SetModalResult(ui::ModalResult::Cancel);
  lists[1].SetSelected(2, false);
  Open(EmailSource);  // showing applies the rule again
  EXPECT_FALSE(form->SelectedRowsOnly());
}

TEST_F(SaveResultsFormTest, OtherCharacterTakesTheFocusWhenChosen) {
  Open(EmailSource).RadioGroup1.SetItemIndex(3);
  EXPECT_EQ(form->FocusedControl(), &form->txtOtherChar);
}

TEST_F(SaveResultsFormTest, BrowsingGivesTheNameTheExtensionOfItsFilter) {
  Open(EmailSource);
  struct TCase {
    std::string Chosen;
    int Filter;
    std::string Result;
  };
  const std::string d = folder_.string() + "/";
  // The filter decides the extension: "list.csv" becomes "list.txt" under TextFilter and
  // "list.xls" under ExcelFilter. AllFilesFilter keeps an extension that is there, so "list.csv"
  // stays, and adds ".txt" to a bare name.
  const TCase cases[] = {
      {d + "list", ExcelFilter, d + "list.xls"},        {d + "list", HtmlFilter, d + "list.html"},
      {d + "list", TextFilter, d + "list.txt"},         {d + "list", AllFilesFilter, d + "list.txt"},
      {d + "list", XlsxFilter, d + "list.xlsx"},        {d + "list.csv", TextFilter, d + "list.txt"},
      {d + "list.csv", ExcelFilter, d + "list.xls"},    {d + "list.txt", HtmlFilter, d + "list.html"},
      {d + "list.csv", AllFilesFilter, d + "list.csv"}, {d + "list.xls", XlsxFilter, d + "list.xlsx"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Chosen + " " + std::to_string(c.Filter));
    services.Chosen = c.Chosen;
    services.ChosenFilter = c.Filter;
    form->btnBrowseFile.Click();
    EXPECT_EQ(form->txtFileName.Text(), c.Result);
  }
  // The dialog starts in the folder of the current name and keeps the filter last chosen.
  EXPECT_EQ(services.Requests.back().InitialDir, d);
  // The last case chose XlsxFilter, but its request was recorded on the way in and so carries the
  // filter of the case before it, AllFilesFilter.
  EXPECT_EQ(services.Requests.back().FilterIndex, AllFilesFilter);
  EXPECT_NE(services.Requests.back().Filter.find("Excel 文件 (*.xls)|*.xls|"), std::string::npos);
  services.Chosen.reset();
  form->btnBrowseFile.Click();  // cancelled: the name stays
  EXPECT_EQ(form->txtFileName.Text(), d + "list.xlsx");
  // A name whose folder does not exist gives no place to start in, so the dialog opens in the
  // current directory.
  form->txtFileName.SetText("/no/such/folder/x.txt");
  form->btnBrowseFile.Click();
  EXPECT_EQ(services.Requests.back().InitialDir, std::filesystem::current_path().string());
}

TEST_F(SaveResultsFormTest, ConfirmingNeedsAFileNameAndItsFolder) {
  Open(EmailSource);
  // A path ending in a slash and the bare path of an existing folder both count as having no file
  // name.
  for (const std::string& bare : {folder_.string() + "/", folder_.string()}) {
    form->txtFileName.SetText(bare);
    form->btnOK.Click();
    // A result of None leaves the dialog open for another try.
    EXPECT_EQ(form->GetModalResult(), ui::ModalResult::None);
    EXPECT_EQ(services.Messages.back(), "未输入文件名称!");
    EXPECT_EQ(services.Kinds.back(), ui::MsgKind::Warning);
  }
  // "plain" is a file, so the folder "plain/sub" cannot be created below it.
  Write("plain", "x");
  form->txtFileName.SetText(Path("plain") + "/sub/out.txt");
  form->btnOK.Click();
  EXPECT_EQ(form->GetModalResult(), ui::ModalResult::None);
  EXPECT_EQ(services.Messages.back(), "无法创建文件夹:\r" + Path("plain") + "/sub/" + "\r\r" +
                                          "请使用其他文件夹来保存该文件。");

  // Neither "new" nor "deeper" exists; confirming creates both levels before the dialog closes
  // with OK.
  form->txtFileName.SetText(Path("new/deeper") + "/out.txt");
  form->btnOK.Click();
  EXPECT_EQ(form->GetModalResult(), ui::ModalResult::OK);
  EXPECT_TRUE(std::filesystem::is_directory(Path("new/deeper")));
}

TEST_F(SaveResultsFormTest, HelpAndF1OpenTheSaveDialogsPage) {
  Create();
  // Set after the form was created, so the page is found only if the program folder is asked for
  // when help is wanted.
  services.Folder = Path("program") + "/";
  std::filesystem::create_directories(Path("program/help"));
  const std::string page = Write("program/help/save_dialog.htm", "<html></html>");
  EXPECT_TRUE(form->BitBtn3.Enabled());
  form->BitBtn3.Click();
  form->OnHelp();
  // The button and F1 each add an entry, both for the same page.
  EXPECT_EQ(services.Opened, (std::vector<std::string>{page, page}));
  EXPECT_TRUE(services.Messages.empty());
}

}  // namespace
}  // namespace quarvel::output
