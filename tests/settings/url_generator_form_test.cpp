/*
 * Drives the URL generator through its buttons, alone and as opened from the new-extraction
 * dialog. Starting empties the editor, reads the number fields and adds one line per counter
 * value, letting the services process messages along the way; that is where a stop or a close gets
 * in. Saving writes the editor's lines and leaves the written path in SavedFileName, from which
 * the opening dialog takes its URL file. The callbacks in the services play the user, so a test
 * must set them before it shows the form or starts generating.
 */
#include "settings/url_generator_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_utils.h"
#include "recording_services.h"
#include "settings/new_session_form.h"

namespace quarvel::settings {
namespace {

namespace fs = std::filesystem;

// The services are declared before the form because the form is built from them.
class URLGeneratorFormTest : public ::testing::Test {
 protected:
  // Shows the generator as the new-extraction dialog does; act plays the user meanwhile.
  void ShowWith(std::function<void(TURLGeneratorForm&)> act) {
    // The callback keeps its own copy of act, since it stays in the services after this call
    // returns. The cast holds just as long as the generator is the form being shown.
    services.Modal = [act](ui::Form& form) { act(static_cast<TURLGeneratorForm&>(form)); };
    form.ShowModal();
  }
  const std::vector<std::string>& Lines() const { return form.Memo1.Lines(); }
  // The generator's state between generations: its buttons as they are when idle.
  void ExpectIdle() const {
    // Generation can end by finishing, by an empty range, by a bad number, by Stop or by closing.
    // Tests for each of these call this, because each must restore the same buttons.
    EXPECT_TRUE(form.btnStart.Enabled());
    EXPECT_TRUE(form.btnSave.Enabled());
    EXPECT_TRUE(form.btnClose.Enabled());
    EXPECT_TRUE(form.btnClose.Visible());
    EXPECT_FALSE(form.btnStop.Visible());
    EXPECT_FALSE(form.ProgressBar1.Visible());
  }

  testing::RecordingServices services;
  TURLGeneratorForm form{services};
  testing::TempFolder folder;
};

// The text is padded to Length + 1 characters: with length 2 the 5 becomes "005", while 123
// already fills the three places. A minus sign uses up one place, so -3 with length 3 gets two
// leading characters.
TEST(CounterTextTest, PadsToOneMoreThanTheLengthAndLeavesLongerCountersAlone) {
  const struct {
    std::int64_t N;
    TCounterFormat Format;
    const char* Text;
  } cases[] = {
      {5, {true, "0", 2}, "005"},
      {42, {true, "0", 2}, "042"},
      {123, {true, "0", 2}, "123"},
      {1, {true, "0", 5}, "000001"},
      {7, {true, "", 5}, "7"},       // no leading character: unpadded
      {7, {false, "0", 5}, "7"},     // counter option off
      {-3, {true, "x", 3}, "xx-3"},  // the sign counts as a character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CounterText(c.N, c.Format), c.Text) << c.N << " length " << c.Format.Length;
  }
}

TEST_F(URLGeneratorFormTest, DefaultsWithTheCounterOptionGiveTwoHundredPaddedLines) {
  EXPECT_EQ(form.Caption(), "URL 生成");
  EXPECT_FALSE(form.txtLeadingChar.Enabled());
  EXPECT_EQ(form.txtLeadingChar.MaxLength(), 1);
  EXPECT_EQ(form.txtLeadingCharCount.MaxLength(), 2);
  ShowWith([](TURLGeneratorForm& f) {
    f.CheckBox1.SetChecked(true);
    EXPECT_TRUE(f.txtLeadingChar.Enabled());
    EXPECT_TRUE(f.txtLeadingCharCount.Enabled());
    EXPECT_EQ(f.FocusedControl(), &f.txtLeadingChar);
    f.btnStart.Click();
  });
  // The default range is 1 to 200 and the numbers are padded to six digits, which corresponds to a
  // length of 5.
  ASSERT_EQ(Lines().size(), 200u);
  EXPECT_EQ(Lines().front(), "http://www.example.com/catalog/default.asp?Number=000001;details");
  EXPECT_EQ(Lines().back(), "http://www.example.com/catalog/default.asp?Number=000200;details");
  // The bar counts lines from 0, so 200 lines end at position 199.
  EXPECT_EQ(form.ProgressBar1.Max(), 199);
  ExpectIdle();
}

// A range from 5 to 3 is simply empty, but the editor's old text is still cleared and the buttons
// come back.
TEST_F(URLGeneratorFormTest, AnEndBeforeTheStartGivesNothing) {
  form.Memo1.SetText("left from before");
  form.txtFPart2_Begining.SetText("5");
  form.txtFPart2_Ending.SetText("3");
  form.btnStart.Click();
  EXPECT_TRUE(Lines().empty());
  ExpectIdle();
}

// The fields are converted in a fixed order and the first failure ends the run, so just "x5" is
// reported although "two" is wrong as well. Once the length is corrected, the second run gets as
// far as the end value.
TEST_F(URLGeneratorFormTest, ANonNumberReportsTheConversionErrorAndLeavesTheEditorEmpty) {
  form.Memo1.SetText("left from before");
  form.txtLeadingCharCount.SetText("x5");  // read first, although the option is off
  form.txtFPart2_Ending.SetText("two");
  form.btnStart.Click();
  ASSERT_EQ(services.Messages.size(), 1u);
  EXPECT_EQ(services.Messages[0].Text, "“x5”不是有效的整数值!");
  EXPECT_EQ(services.Messages[0].Kind, ui::MsgKind::Error);
  EXPECT_TRUE(Lines().empty());
  ExpectIdle();

  form.txtLeadingCharCount.SetText("5");
  form.btnStart.Click();
  EXPECT_EQ(services.Messages.back().Text, "“two”不是有效的整数值!");
}

TEST_F(URLGeneratorFormTest, StopEndsAfterTheLineInHandAndKeepsTheLinesSoFar) {
  int processed = 0;
  // The click on Start does not return until generation ends, so the state in between can be
  // checked only from this callback. The bar's position equals the number of earlier calls: 0, 1,
  // 2. Stopping in the third call keeps the third line.
  services.WhileProcessing = [&] {
    // While generating: the buttons and the progress bar as the user sees them.
    EXPECT_FALSE(form.btnStart.Enabled());
    EXPECT_FALSE(form.btnSave.Enabled());
    EXPECT_FALSE(form.btnClose.Visible());
    EXPECT_TRUE(form.btnStop.Visible());
    EXPECT_TRUE(form.ProgressBar1.Visible());
    EXPECT_EQ(form.ProgressBar1.Position(), processed);
    if (++processed == 3) form.btnStop.Click();
  };
  form.btnStart.Click();
  ASSERT_EQ(Lines().size(), 3u);
  // The counter option is off here, so the number is not padded.
  EXPECT_EQ(Lines()[2], "http://www.example.com/catalog/default.asp?Number=3;details");
  ExpectIdle();
}

TEST_F(URLGeneratorFormTest, ClosingWhileGeneratingStopsTheGeneration) {
  int processed = 0;
  services.WhileProcessing = [&] {
    // The Close button is hidden during generation, so the form is closed directly. Doing so in
    // the second call leaves two lines, and the showing ends with Cancel.
    if (++processed == 2) form.Close();
  };
  ShowWith([](TURLGeneratorForm& f) { f.btnStart.Click(); });
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::Cancel);
  ExpectIdle();
}

// Just a name without an extension gets .txt; .csv is kept. The third case writes list.txt again,
// and the comparison of the whole content shows that the file is replaced, not appended to.
TEST_F(URLGeneratorFormTest, SavingAddsTxtOnlyToABareName) {
  form.txtFPart2_Ending.SetText("2");
  form.btnStart.Click();
  const struct {
    std::string Chosen;
    std::string Written;
  } cases[] = {
      {folder.Slash() + "list", folder.Slash() + "list.txt"},
      {folder.Slash() + "list.csv", folder.Slash() + "list.csv"},
      {folder.Slash() + "list.txt", folder.Slash() + "list.txt"},
  };
  for (const auto& c : cases) {
    services.ChosenSaveFile = c.Chosen;
    form.btnSave.Click();
    EXPECT_EQ(form.SavedFileName, c.Written);
    std::string bytes;
    ASSERT_TRUE(base::ReadFileBytes(c.Written, bytes)) << c.Written;
    EXPECT_EQ(bytes,
              "http://www.example.com/catalog/default.asp?Number=1;details\r\n"
              "http://www.example.com/catalog/default.asp?Number=2;details\r\n");
  }
  EXPECT_FALSE(fs::exists(folder.Path / "list.csv.txt"));
  EXPECT_EQ(services.LastFileRequest.Filter, "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*");
}

TEST_F(URLGeneratorFormTest, AFailedSaveIsReportedAndHandsNothingOver) {
  // The parent folder does not exist and saving does not create it, so the write fails.
  services.ChosenSaveFile = (folder.Path / "missing" / "list.txt").string();
  form.btnSave.Click();
  ASSERT_EQ(services.Messages.size(), 1u);
  EXPECT_EQ(services.Messages[0].Kind, ui::MsgKind::Error);
  EXPECT_TRUE(form.SavedFileName.empty());

  // A cancelled file dialog is not an error: the message count stays at 1 and no name is handed
  // over.
  services.ChosenSaveFile.reset();  // cancelled
  form.btnSave.Click();
  EXPECT_TRUE(form.SavedFileName.empty());
  EXPECT_EQ(services.Messages.size(), 1u);
}

TEST_F(URLGeneratorFormTest, HelpOpensItsPageOrReportsTheMissingOne) {
  services.Folder = folder.Slash();
  form.btnHelp.Click();
  // The page is looked up below the program folder, which is the still empty temporary folder, so
  // the first click must report the full path and open nothing.
  const std::string page = folder.Slash() + "help/url_generator.htm";
  ASSERT_EQ(services.Messages.size(), 1u);
  EXPECT_EQ(services.Messages[0].Text, "文件:“" + page + "”未找到!");
  EXPECT_TRUE(services.ShellOpened.empty());

  fs::create_directories(folder.Path / "help");
  std::ofstream(page) << "<html></html>";
  form.btnHelp.Click();
  form.OnHelp();  // F1
  EXPECT_EQ(services.ShellOpened, (std::vector<std::string>{page, page}));
}

// Joins the generator to a new-extraction dialog. The base class has built the generator by the
// time the constructor connects the two, and the dialog is destroyed before the generator it
// refers to.
class URLGeneratorHandOverTest : public URLGeneratorFormTest {
 protected:
  URLGeneratorHandOverTest() { dialog.SetURLGenerator(form); }

  state::CrawlState state;
  TNewSessionForm dialog{services, state, "/data/root/"};
};

TEST_F(URLGeneratorHandOverTest, ASavedListBecomesTheUrlFileReadByPageCount) {
  EXPECT_TRUE(dialog.btnURLGenerator.Enabled());
  dialog.optURLsFromFile.SetChecked(true);
  // The option must be off beforehand, or the check after the showing would not prove that the
  // hand-over turned it on.
  ASSERT_FALSE(dialog.chkGeneralProcessFirstPageOnly.Checked());
  services.ChosenSaveFile = folder.Slash() + "pages";
  services.Modal = [](ui::Form& shown) {
    auto& generator = static_cast<TURLGeneratorForm&>(shown);
    generator.btnStart.Click();
    generator.btnSave.Click();
    generator.btnClose.Click();
  };
  // The whole showing runs inside this click, so the dialog has already taken over the file name
  // when it returns.
  dialog.btnURLGenerator.Click();
  EXPECT_EQ(dialog.txtURLFileName.Text(), folder.Slash() + "pages.txt");
  EXPECT_TRUE(dialog.chkGeneralProcessFirstPageOnly.Checked());
  EXPECT_TRUE(dialog.optGeneralProcessFirstPageOnly.Checked());
  EXPECT_TRUE(dialog.txtProcessMaxPageVisit.Enabled());
  EXPECT_FALSE(dialog.txtSearchDepth.Enabled());
  EXPECT_TRUE(dialog.optURLsFromFile.Checked());
}

TEST_F(URLGeneratorHandOverTest, ClosingWithoutSavingLeavesTheDialogUnchanged) {
  // A list saved at an earlier showing counts no more.
  services.ChosenSaveFile = folder.Slash() + "earlier.txt";
  services.Modal = [](ui::Form& shown) { static_cast<TURLGeneratorForm&>(shown).btnSave.Click(); };
  dialog.btnURLGenerator.Click();
  // Replaces what the first showing may have handed over, so that a second hand-over of the
  // earlier name would be noticed.
  dialog.txtURLFileName.SetText("/somewhere/else.txt");
  dialog.optProcessMaxPageVisit.SetChecked(true);

  services.Modal = [](ui::Form& shown) {
    auto& generator = static_cast<TURLGeneratorForm&>(shown);
    // This runs after the form is shown, so the name from the earlier showing must have been
    // cleared by then.
    EXPECT_TRUE(generator.SavedFileName.empty());
    generator.btnStart.Click();
    generator.btnClose.Click();
  };
  dialog.btnURLGenerator.Click();
  EXPECT_EQ(dialog.txtURLFileName.Text(), "/somewhere/else.txt");
  EXPECT_FALSE(dialog.chkGeneralProcessFirstPageOnly.Checked());
  EXPECT_TRUE(dialog.optProcessMaxPageVisit.Checked());
}

}  // namespace
}  // namespace quarvel::settings
