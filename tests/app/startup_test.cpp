// Start-up, placement, stored list options, closing and the start-up clean-up of the data root.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "main_form_fixture.h"
#include "settings/new_session_form.h"

namespace quarvel::app::testing {
namespace {

namespace fs = std::filesystem;
using base::SettingsKey;

// Builds the main form over a prepared settings store and data folder, then checks what it shows,
// stores and deletes. Stored values, fonts and the data root have to be in place before Create(),
// because the form reads them while it starts. The closing tests go the other way: they change the
// form, close it and read the store back. The placement tests run from a table in which each row
// fills the store and names the outcome.
struct PlacementCase {
  const char* Name;
  // Runs against the fixture before the form exists, so a row can use the fixture's Store helpers.
  std::function<void(MainFormTest&)> Stored;
  // Also true for the maximized row, whose bounds are still expected to be the centred ones.
  bool Centred;
  bool Maximized;
};

class PlacementTest : public MainFormTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, FollowsTheStoredValues) {
  // Has to come before Create(); values stored later would not affect the placement.
  GetParam().Stored(*this);
  TMainForm& form = Create();
  EXPECT_EQ(form.GetWindowState() == ui::WindowState::Maximized, GetParam().Maximized);
  if (GetParam().Centred) {
    // Half of what the 1920 x 1080 screen leaves over: a form 900 wide would sit at (1920 - 900) /
    // 2 = 510. The size comes from the form, so a new designed size needs no change here.
    EXPECT_EQ(form.Left(), (1920 - form.Width()) / 2);
    EXPECT_EQ(form.Top(), (1080 - form.Height()) / 2);
  } else {
    // These are the numbers StoreBounds() writes with a left of 50, so a row that is not centred
    // must pass exactly that.
    EXPECT_EQ(form.Left(), 50);
    EXPECT_EQ(form.Top(), 60);
    EXPECT_EQ(form.Width(), 800);
    EXPECT_EQ(form.Height(), 700);
  }
}

// Writes the complete set of placement values, since one missing value is already a read error.
// Only the left edge varies between rows.
void StoreBounds(MainFormTest& test, int left) {
  test.StoreBool("Maximized", false);
  test.StoreInteger("Left", left);
  test.StoreInteger("Top", 60);
  test.StoreInteger("Width", 800);
  test.StoreInteger("Height", 700);
}

// A left edge of 50 is used, while 0 and -8 both lead to centring, so the edge must be above zero
// to count. Each Name becomes part of a test name and so must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Window, PlacementTest,
    ::testing::Values(
        PlacementCase{"FirstStart", [](MainFormTest&) {}, true, false},
        PlacementCase{"StoredBounds", [](MainFormTest& t) { StoreBounds(t, 50); }, false, false},
        PlacementCase{"LeftZero", [](MainFormTest& t) { StoreBounds(t, 0); }, true, false},
        PlacementCase{"LeftNegative", [](MainFormTest& t) { StoreBounds(t, -8); }, true, false},
        PlacementCase{"MaximizedIgnoresBounds",
                      [](MainFormTest& t) {
                        // StoreBounds() writes Maximized as false, so the true has to be written
                        // after it.
                        StoreBounds(t, 50);
                        t.StoreBool("Maximized", true);
                      },
                      true, true},
        // A key without the values, or a value of the wrong type, is a read error: centred.
        PlacementCase{"ValuesMissing", [](MainFormTest& t) { t.StoreInteger("l2Col0", 10); },
                      true, false},
        PlacementCase{"LeftIsText",
                      [](MainFormTest& t) {
                        // The bounds are complete and valid first; then Left becomes text with the
                        // same digits, which leaves the type as the only reason for centring.
                        StoreBounds(t, 50);
                        base::RegWriteString(t.Store(), base::SettingsKey, "Left", true, "50");
                      },
                      true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainFormTest, FirstStartShowsTheDesignedColumnsAndOnlyTwoTabs) {
  TMainForm& form = Create();
  EXPECT_EQ(form.Caption(), "Quarvel");
  EXPECT_EQ(services_.FormsShown(), std::vector<std::string>{"MainForm"});
  std::vector<int> widths;
  for (const auto& column : form.ListView_Email.Columns()) widths.push_back(column.Width);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(widths, (std::vector<int>{200, 250, 300}));

  std::vector<std::string> visibleTabs;
  for (const ui::TabSheet* sheet : form.PageControl1.Pages()) {
    if (sheet->TabVisible()) visibleTabs.push_back(sheet->Caption());
  }
  EXPECT_EQ(visibleTabs, (std::vector<std::string>{"Email", "无效的网站"}));
  EXPECT_EQ(form.PageControl1.ActivePage(), &form.TabSheet_Email);
  EXPECT_TRUE(form.Label6.Visible());
  EXPECT_FALSE(form.Timer_CheckRequestStatus.IsEnabled());
  EXPECT_EQ(form.Timer_CheckRequestStatus.Interval(), 30000);
  EXPECT_EQ(form.Timer_DataTransferSpeed.Interval(), 5000);
  EXPECT_EQ(form.RootDataFolder, root_.string() + "/");
  EXPECT_EQ(form.OpenDialog1.InitialDir, form.RootDataFolder);
  // Both options start ticked although a plain RegReadBool() gives false for a missing key, so the
  // defaults do not come from a bare read.
  EXPECT_TRUE(form.DisplayDatainListPanel1.Checked());
  EXPECT_TRUE(form.AutoSaveData1.Checked());
}

// AutoSaveData alone in the store is ignored and the option stays ticked. It counts only once
// DisplayDatainListPanel is stored too, even as false.
TEST_F(MainFormTest, AutoSaveDataIsReadOnlyWithDisplayDatainListPanel) {
  StoreBool("AutoSaveData", false);
  EXPECT_TRUE(Create().AutoSaveData1.Checked());

  // AutoSaveData is still stored as false from above; this second value is what makes the next
  // form read it.
  StoreBool("DisplayDatainListPanel", false);
  TMainForm& form = Create();
  EXPECT_FALSE(form.DisplayDatainListPanel1.Checked());
  EXPECT_FALSE(form.AutoSaveData1.Checked());
}

// These writes create the key without any placement values. That is a read error for the
// placement, yet the column widths must still be taken from it.
TEST_F(MainFormTest, StoredColumnWidthsAreReadWhenShown) {
  StoreInteger("l2Col0", 111);
  StoreInteger("l2Col1", 222);
  StoreInteger("l2Col2", 333);
  TMainForm& form = Create();
  EXPECT_EQ(form.ListView_Email.Columns()[0].Width, 111);
  EXPECT_EQ(form.ListView_Email.Columns()[2].Width, 333);
}

TEST_F(MainFormTest, ClosingDuringARunAsksAndNoKeepsTheWindow) {
  TMainForm& form = Create();
  form.RunPhaseChanged(crawl::TRunPhase::Running);
  // Queued ahead of Close(), which asks its question and needs the answer before it returns.
  services_.QueueMessageAnswer(ui::MsgAnswer::No);
  EXPECT_FALSE(form.Close());
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(LastMessage().Text, "关闭该应用程序吗?");
  EXPECT_EQ(LastMessage().Kind, ui::MsgKind::Confirmation);
  EXPECT_EQ(LastMessage().Buttons, ui::MsgButtons::YesNo);
  // Maximized serves as the sign that the window was stored: a refused close must write nothing,
  // the confirmed one below must.
  EXPECT_FALSE(base::RegValueExists(Store(), base::SettingsKey, "Maximized"));

  services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
  EXPECT_TRUE(form.Close());
  EXPECT_TRUE(base::RegValueExists(Store(), base::SettingsKey, "Maximized"));
}

TEST_F(MainFormTest, ClosingWhileIdleAsksNothingAndStoresTheWindow) {
  TMainForm& form = Create();
  form.SetBounds(-8, 40, 900, 700);
  form.AutoSaveData1.Click();  // unticks it
  form.ListView_Email.SetColumnWidth(1, 321);
  EXPECT_TRUE(form.Close());
  EXPECT_TRUE(services_.Messages().empty());

  const base::SettingsStore& store = Store();
  EXPECT_FALSE(base::RegReadBool(store, base::SettingsKey, "Maximized"));
  EXPECT_FALSE(base::RegValueExists(store, base::SettingsKey, "Left"));  // negative: kept out
  EXPECT_EQ(base::RegReadInteger(store, base::SettingsKey, "Top"), 40);
  EXPECT_EQ(base::RegReadInteger(store, base::SettingsKey, "Width"), 900);
  // Has to be stored along with AutoSaveData, which the next start ignores without it.
  EXPECT_TRUE(base::RegReadBool(store, base::SettingsKey, "DisplayDatainListPanel"));
  EXPECT_FALSE(base::RegReadBool(store, base::SettingsKey, "AutoSaveData"));
  EXPECT_EQ(base::RegReadInteger(store, base::SettingsKey, "l2Col1"), 321);
}

TEST_F(MainFormTest, StartUpRemovesOnlyEmptyFoldersDirectlyUnderTheRoot) {
  fs::create_directories(root_ / "empty");
  fs::create_directories(root_ / "with-file");
  std::ofstream(root_ / "with-file" / "EMail.txt") << "a@b.c\r\n";
  fs::create_directories(root_ / "marked");
  // Creates a file of zero bytes: a folder counts as empty by having no entries, not by the size
  // of its files.
  std::ofstream(root_ / "marked" / "extraction.txt");
  // The inner folder is empty but on the second level, and it keeps outer from being empty.
  // Deleting from the deepest level upwards would wrongly remove both.
  fs::create_directories(root_ / "outer" / "inner");
  std::ofstream(root_ / "loose.txt") << "x";

  // The clean-up is a side effect of making the form, so the result is not needed.
  Create();
  EXPECT_FALSE(fs::exists(root_ / "empty"));
  EXPECT_TRUE(fs::exists(root_ / "with-file" / "EMail.txt"));
  EXPECT_TRUE(fs::exists(root_ / "marked"));
  EXPECT_TRUE(fs::exists(root_ / "outer" / "inner"));  // nothing below the first level
  EXPECT_TRUE(fs::exists(root_ / "loose.txt"));
}

TEST_F(MainFormTest, MissingDataRootIsCreated) {
  // Two levels are missing, one with a non-ASCII name, so the form has to create the parent as
  // well.
  const fs::path nested = root_ / "a" / "数据";
  setenv("QUARVEL_DATA_ROOT", nested.c_str(), 1);
  EXPECT_EQ(Create().RootDataFolder, nested.string() + "/");
  EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(MainFormTest, WindowFontIsTheSystemFontWhateverIsInstalled) {
  services_.SetSystemFont({"Noto Sans", 10});
  // The system font is deliberately absent from this list, to show that the list does not
  // influence the choice.
  services_.SetInstalledFonts({"Segoe UI", "Calibri"});
  EXPECT_EQ(Create().Font(), (ui::FontInfo{"Noto Sans", 10}));
}

TEST_F(MainFormTest, ClearResultsZeroesCountersAndEmptiesTheLists) {
  TMainForm& form = Create();
  AddEmails({{"a@x.com", "http://x.com/", "X"}});
  form.ListView_Fax.Add("1234");
  form.txtEmailFound.SetText("1");
  form.txtTransferSpeed.SetText("9.5 Kbps");
  form.UpdateCountLabel();
  // Makes sure the label has left "0" first; otherwise the check after ClearResults() would prove
  // nothing.
  ASSERT_EQ(form.Label14.Caption(), "1");

  form.ClearResults();
  EXPECT_EQ(form.ListView_Email.Count(), 0u);
  EXPECT_EQ(form.ListView_Fax.Count(), 0u);
  EXPECT_EQ(form.txtEmailFound.Text(), "0");
  EXPECT_EQ(form.txtTransferSpeed.Text(), "0.0 Kbps");
  EXPECT_EQ(form.Label14.Caption(), "0");
  EXPECT_FALSE(form.lblStatus.Visible());
  // Depth zero together with at least one showing means the wait cursor appeared and was taken
  // back.
  EXPECT_EQ(services_.WaitCursorDepth(), 0);
  EXPECT_GT(services_.WaitCursorShows(), 0);
}

// Stored values of the wrong type (an edited settings file) neither stop the window's start nor
// the dialog's showing: each takes its default, with one warning.
TEST_F(MainFormTest, StoredValuesOfTheWrongTypeTakeTheirDefaultsWithOneWarningEach) {
  base::RegWriteString(Store(), SettingsKey, "Count_SiteAddress", true, "text");
  base::RegWriteString(Store(), SettingsKey, "MaxThreads", true, "text");
  base::RegWriteInteger(Store(), SettingsKey, "Agent", true, 5);
  TMainForm* form = nullptr;
  ASSERT_NO_THROW(form = &Create());
  ASSERT_NO_THROW(form->NewSessionForm->DoShow());
  EXPECT_EQ(form->NewSessionForm->txtMaximumThreads.Text(), "20");
  EXPECT_EQ(form->NewSessionForm->cboAgent.Text(), "");
  std::vector<std::string> warnings;
  for (const platform::MessageRecord& message : services_.Messages()) {
    if (message.Kind == ui::MsgKind::Warning) warnings.push_back(message.Text);
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{"存储的设置 Count_SiteAddress 无法读取，已使用默认值。",
                                                "存储的设置 MaxThreads 无法读取，已使用默认值。",
                                                "存储的设置 Agent 无法读取，已使用默认值。"}));
}

}  // namespace
}  // namespace quarvel::app::testing
