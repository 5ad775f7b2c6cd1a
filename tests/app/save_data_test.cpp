// "保存": the main window's save command with its dialog, as a user drives it.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "main_form_fixture.h"
#include "output/save_results_form.h"
#include "support/temp_folder.h"

namespace quarvel::app::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) { return quarvel::testing::ReadWholeFile(path); }

// Every file of this process may grow to limit bytes only while it lives, as on a disk that
// fills up: a write beyond fails (EFBIG) instead of raising SIGXFSZ.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{limit, saved_.rlim_max};
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*signal_)(int) = SIG_DFL;
};

// Two addresses with different URLs and titles are in the list before each test, so column and row
// choices show up in the written file.
class SaveDataTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Create();
    AddEmails({{"a@x.com", "http://x.com/", "X"}, {"b@y.org", "http://y.org/", "Y"}});
  }
  output::TSaveResultsForm& Dialog() { return *form_->SaveResultsForm; }
  std::string File(const std::string& name) const { return (root_ / name).string(); }

  // The user sets the dialog up and presses "保存"; set may change more before that.
  void QueueDialog(const std::string& fileName, int delimiter,
                   const std::function<void(output::TSaveResultsForm&)>& set = {}) {
    // The handler runs later, when the dialog is shown, so it copies the arguments; references to
    // them would dangle once QueueDialog has returned.
    services_.QueueModal("SaveResultsForm", [=](ui::Form& form) {
      auto& dialog = static_cast<output::TSaveResultsForm&>(form);
      dialog.txtFileName.SetText(fileName);
      dialog.RadioGroup1.SetItemIndex(delimiter);
      // Runs after the name and delimiter are set and before the button is pressed, so it can add
      // to those values or override them.
      if (set) set(dialog);
      dialog.btnOK.Click();
      // The click on the button has already settled the dialog's result, so the handler itself
      // contributes none.
      return ui::ModalResult::None;
    });
  }
  // Holds after a successful save and after a failed one alike: bar hidden and back at 0, status
  // text empty, wait cursor released.
  void ExpectDisplayRestored() {
    EXPECT_FALSE(form_->ProgressBar1.Visible());
    EXPECT_EQ(form_->ProgressBar1.Position(), 0);
    EXPECT_FALSE(form_->lblStatus.Visible());
    EXPECT_EQ(form_->lblStatus.Caption(), "");
    EXPECT_EQ(services_.WaitCursorDepth(), 0);
  }
};

TEST_F(SaveDataTest, SaveButtonSavesTheListOfTheCurrentTab) {
  // The rows were added directly to the list, so the tab change handler is called to work out the
  // button's state from them.
  form_->PageControl1Change();
  ASSERT_TRUE(form_->btnSaveData.Enabled());
  // Delimiter index 2 gives quoted fields with commas and a header line; index 0, used in other
  // tests, gives one value per line and a blank line after each row.
  QueueDialog(File("emails.csv"), 2);
  form_->btnSaveData.Click();
  EXPECT_EQ(services_.ModalsShown(), (std::vector<std::string>{"SaveResultsForm"}));
  EXPECT_EQ(Dialog().SourceIndex(), output::EmailSource);
  EXPECT_EQ(ReadAll(File("emails.csv")),
            "\"Email\",\"URL\",\"标题\"\r\n\"a@x.com\",\"http://x.com/\",\"X\"\r\n"
            "\"b@y.org\",\"http://y.org/\",\"Y\"\r\n");
  EXPECT_TRUE(services_.Messages().empty());
  ExpectDisplayRestored();
}

TEST_F(SaveDataTest, CancelledDialogWritesNothing) {
  services_.QueueModal("SaveResultsForm", [](ui::Form& form) {
    static_cast<output::TSaveResultsForm&>(form).txtFileName.SetText("/tmp/never.txt");
    static_cast<output::TSaveResultsForm&>(form).btnClose.Click();
    return ui::ModalResult::None;
  });
  // The handler is called directly for its return value: false when nothing was saved, true once
  // the file is written.
  EXPECT_FALSE(form_->btnSaveDataClick());
  EXPECT_FALSE(fs::exists("/tmp/never.txt"));
}

TEST_F(SaveDataTest, ExistingTextFileIsReplacedOnlyAfterYes) {
  std::ofstream(File("old.txt")) << "keep";
  QueueDialog(File("old.txt"), 0);
  services_.QueueMessageAnswer(ui::MsgAnswer::No);
  EXPECT_FALSE(form_->btnSaveDataClick());
  EXPECT_EQ(LastMessage().Text, "文件:“" + File("old.txt") + "”已存在!\r\r替换已存在的文件吗?");
  EXPECT_EQ(LastMessage().Kind, ui::MsgKind::Confirmation);
  EXPECT_EQ(ReadAll(File("old.txt")), "keep");

  // The first attempt used up the queued dialog and answer, so both are queued again for the
  // second.
  QueueDialog(File("old.txt"), 0);
  services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
  EXPECT_TRUE(form_->btnSaveDataClick());
  EXPECT_EQ(ReadAll(File("old.txt")),
            "a@x.com\r\nhttp://x.com/\r\nX\r\n\r\nb@y.org\r\nhttp://y.org/\r\nY\r\n\r\n");
}

TEST_F(SaveDataTest, AppendingAsksNothingAndRepeatsTheHeader) {
  for (int i = 0; i < 2; ++i) {
    QueueDialog(File("twice.csv"), 2, [](output::TSaveResultsForm& d) {
      d.chkAppendToFile.SetChecked(true);
      // Toggling entries 1 and 2 drops URL and title, leaving the address. The second round
      // toggles them again with the same outcome, so the boxes start out checked each time the
      // dialog is shown; kept marks would have brought both columns back.
      d.CheckListBox1.UserToggle(1);
      d.CheckListBox1.UserToggle(2);
    });
    EXPECT_TRUE(form_->btnSaveDataClick());
  }
  EXPECT_TRUE(services_.Messages().empty());
  const std::string once = "\"Email\"\r\n\"a@x.com\"\r\n\"b@y.org\"\r\n";
  EXPECT_EQ(ReadAll(File("twice.csv")), once + once);
}

TEST_F(SaveDataTest, SelectedRowsAreSavedInListOrderWithTheirCountAsProgressMaximum) {
  form_->ListView_Email.Clear();
  for (int i = 1; i <= 10; ++i) {
    form_->ListView_Email.Add("r" + std::to_string(i) + "@x.com", {"u", "t"});
  }
  // Selected in reverse on purpose: row 6 (r7) before row 2 (r3). The file must still list r3
  // first.
  form_->ListView_Email.SetSelected(6, true);
  form_->ListView_Email.SetSelected(2, true);
  std::vector<std::int64_t> maxima, positions;
  form_->ProgressBar1.Changed.Connect([&] {
    // Only changes of the visible bar are recorded. The reset to 0 after the save would otherwise
    // be the last entry instead of the final position.
    if (form_->ProgressBar1.Visible()) {
      maxima.push_back(form_->ProgressBar1.Max());
      positions.push_back(form_->ProgressBar1.Position());
    }
  });
  QueueDialog(File("selected.txt"), 0, [](output::TSaveResultsForm& d) {
    // Index 1 restricts the save to the selected rows.
    d.RadioGroup_SaveRows.SetItemIndex(1);
    d.CheckListBox1.UserToggle(1);
    d.CheckListBox1.UserToggle(2);
  });
  EXPECT_TRUE(form_->btnSaveDataClick());
  EXPECT_EQ(ReadAll(File("selected.txt")), "r3@x.com\r\nr7@x.com\r\n");
  ASSERT_FALSE(maxima.empty());
  // The maximum counts the rows to be written, 2, and not the 10 in the list, so the bar ends
  // full.
  EXPECT_EQ(maxima.back(), 2);
  EXPECT_EQ(positions.back(), 2);
  ExpectDisplayRestored();
}

TEST_F(SaveDataTest, WorkbookAndReportReplaceAnExistingFileAfterYes) {
  for (const char* name : {"list.xls", "list.xlsx", "list.html"}) {
    SCOPED_TRACE(name);
    std::ofstream(File(name)) << "old";
    // The delimiter index is the same for all three names, so the differing output checked at the
    // end comes from the file extension.
    QueueDialog(File(name), 0);
    services_.QueueMessageAnswer(ui::MsgAnswer::No);
    EXPECT_FALSE(form_->btnSaveDataClick());
    EXPECT_EQ(ReadAll(File(name)), "old");
    QueueDialog(File(name), 0);
    services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
    EXPECT_TRUE(form_->btnSaveDataClick());
    EXPECT_NE(ReadAll(File(name)), "old");
    ExpectDisplayRestored();
  }
  // The opening bytes tell the formats apart; an .xlsx file is a ZIP package and therefore starts
  // with PK.
  EXPECT_EQ(ReadAll(File("list.xls")).substr(0, 4), "\xD0\xCF\x11\xE0");
  EXPECT_EQ(ReadAll(File("list.xlsx")).substr(0, 2), "PK");
  EXPECT_NE(ReadAll(File("list.html")).find(">a@x.com</font>"), std::string::npos);
}

// A save that cannot be written whole (every file may grow to 64 KB only, as on a disk that
// fills up) ends with the reason and leaves the file it was to replace as it was, in every
// form, with nothing beside it; with room the same saves replace the files.
TEST_F(SaveDataTest, ASaveThatCannotBeWrittenWholeLeavesTheOldFileAsItWas) {
  // 2,000 rows of letters no compression makes small: every form is far above 64 KB.
  std::mt19937 random(24);
  const auto letters = [&random] {
    std::string text;
    for (int i = 0; i < 100; ++i) text += static_cast<char>('a' + random() % 26);
    return text;
  };
  form_->ListView_Email.Clear();
  for (int i = 0; i < 2000; ++i) {
    form_->ListView_Email.Add(letters() + "@x.com", {"http://x.com/" + letters(), letters()});
  }
  fs::create_directories(root_ / "saves");
  const std::pair<const char*, int> saves[] = {
      {"list.txt", 1}, {"list.csv", 2}, {"list.xls", 0}, {"list.xlsx", 0}, {"list.htm", 0}};
  std::set<std::string> names;
  for (const auto& [name, delimiter] : saves) {
    SCOPED_TRACE(name);
    const std::string file = File(std::string("saves/") + name);
    const std::string old = std::string("the previous ") + name + "\r\n";
    std::ofstream(file, std::ios::binary) << old;
    names.insert(name);
    QueueDialog(file, delimiter);
    services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
    {
      TFileSizeLimit fullDisk(64 * 1024);
      EXPECT_FALSE(form_->btnSaveDataClick());
    }
    EXPECT_EQ(LastMessage().Kind, ui::MsgKind::Error);
    EXPECT_NE(LastMessage().Text.find(file), std::string::npos) << LastMessage().Text;
    const std::string now = ReadAll(file);
    EXPECT_TRUE(now == old) << "the file holds " << now.size() << " bytes now";
    ExpectDisplayRestored();
  }
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_ / "saves")) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, names);

  for (const auto& [name, delimiter] : saves) {
    const std::string file = File(std::string("saves/") + name);
    QueueDialog(file, delimiter);
    services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
    EXPECT_TRUE(form_->btnSaveDataClick()) << name;
    EXPECT_GT(fs::file_size(file), 64u * 1024) << name;
  }
  EXPECT_EQ(ReadAll(File("saves/list.csv")).substr(0, 22), "\"Email\",\"URL\",\"标题\"");
}

// A name that is a symbolic link keeps being one: the file it names is replaced, with the
// permissions it had.
TEST_F(SaveDataTest, ASaveThroughASymbolicLinkReplacesTheFileItNames) {
  fs::create_directories(root_ / "real");
  for (const char* name : {"list.csv", "list.xls"}) {
    SCOPED_TRACE(name);
    const fs::path target = root_ / "real" / name;
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = root_ / (std::string("link-") + name);
    fs::create_symlink(target, link);
    QueueDialog(link.string(), 2);
    services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
    EXPECT_TRUE(form_->btnSaveDataClick());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(ReadAll(target.string()), "old");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "real"), fs::directory_iterator()),
              name == std::string("list.csv") ? 1 : 2);
  }
}

TEST_F(SaveDataTest, InactiveSitesAreSavedAsLinesWithoutAQuestion) {
  form_->ListBox_InactiveSites.Add("http://down.example/");
  form_->ListBox_InactiveSites.Add("http://gone.example/");
  form_->PageControl1.SetActivePage(&form_->TabSheet_InactiveSites);
  // For this source the .xls name brings neither a workbook nor a question: the old content is
  // replaced by plain lines, and delimiter index 2 adds no quotes or header.
  std::ofstream(File("sites.xls")) << "old";
  QueueDialog(File("sites.xls"), 2);
  EXPECT_TRUE(form_->btnSaveDataClick());
  EXPECT_EQ(Dialog().SourceIndex(), output::InactiveSitesSource);
  EXPECT_TRUE(services_.Messages().empty());
  EXPECT_EQ(ReadAll(File("sites.xls")), "http://down.example/\r\nhttp://gone.example/\r\n");
}

TEST_F(SaveDataTest, FolderThatCannotBeCreatedIsReported) {
  // A regular file takes the place of the folder, so creating a folder with that path has to fail.
  std::ofstream(File("afile")) << "x";
  output::TSaveResultsForm& dialog = Dialog();
  // The dialog created the folder, which is gone again when the save starts.
  services_.QueueModal("SaveResultsForm", [&](ui::Form&) {
    dialog.txtFileName.SetText(File("afile") + "/out.txt");
    // Returning OK directly passes over the button's own handling, so the missing folder is first
    // met by the save itself.
    return ui::ModalResult::OK;
  });
  EXPECT_FALSE(form_->btnSaveDataClick());
  EXPECT_EQ(LastMessage().Text, "无法创建文件夹:\r" + File("afile") + "/\r\r保存文件到其他文件夹。");
  EXPECT_EQ(LastMessage().Kind, ui::MsgKind::Warning);
}

TEST_F(SaveDataTest, WriteErrorReachesTheUserAndTheDisplayIsRestored) {
  // Appending to /dev/full: the file opens, every write fails for want of space.
  QueueDialog("/dev/full", 0, [](output::TSaveResultsForm& d) { d.chkAppendToFile.SetChecked(true); });
  // Append mode also avoids the question about replacing an existing file, for which no answer is
  // queued here.
  EXPECT_FALSE(form_->btnSaveDataClick());
  EXPECT_EQ(LastMessage().Kind, ui::MsgKind::Error);
  EXPECT_NE(LastMessage().Text.find("/dev/full"), std::string::npos) << LastMessage().Text;
  ExpectDisplayRestored();
  // A failed save leaves the rows in the list, so the user can try again with another file.
  EXPECT_EQ(form_->ListView_Email.Count(), 2u);
}

TEST_F(SaveDataTest, DialogValuesAreStoredWhenTheWindowCloses) {
  // Index 3 takes the separator from txtOtherChar; the fields are then written without quotes and
  // without a header line.
  QueueDialog(File("kept.txt"), 3, [](output::TSaveResultsForm& d) { d.txtOtherChar.SetText("|"); });
  EXPECT_TRUE(form_->btnSaveDataClick());
  EXPECT_EQ(ReadAll(File("kept.txt")), "a@x.com|http://x.com/|X\r\nb@y.org|http://y.org/|Y\r\n");
  // The values are read back after the window has closed, since closing it is what has to store
  // them.
  form_->Close();
  EXPECT_EQ(base::RegReadString(Store(), base::SettingsKey, "LastSavedFile"), File("kept.txt"));
  EXPECT_EQ(base::RegReadInteger(Store(), base::SettingsKey, "LastSavedDelimiter"), 3);
  EXPECT_EQ(base::RegReadString(Store(), base::SettingsKey, "LastSavedFile_OtherChar"), "|");
}

}  // namespace
}  // namespace quarvel::app::testing
