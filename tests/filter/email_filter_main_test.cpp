// The filter tool window driven as a user drives it: import, options dialog, filter run,
// load, save, copy back, cancel and close, with real files in a fresh program folder.
#include "filter/email_filter_main.h"

#include <gtest/gtest.h>

#include "filter_window_fixture.h"

namespace quarvel::filter {
namespace {

using testing::FilterWindowTest;
using Texts = std::vector<std::string>;

// Drives the filter window through its buttons, with dialogs and file names answered in advance
// from queues. Opening copies the main window's rows into the input list; a filter run sorts them
// into the filtered and the skipped list, and only the copy button writes back to the main list.
// Answers must be queued before the click that needs them, since the click returns when the whole
// action is over. Choices persist through EmailFilter.txt, which the tests read back into a fresh
// TOptions.
TEST_F(FilterWindowTest, OpensWithACopyOfTheMainList) {
  AddRows(mainList_, {{"a@a.com", "http://a.com/", "A"}, {"b@b.com", "http://b.com/", "B"}});
  TFrmEmailFilterMain& form = Open();
  EXPECT_TRUE(windowOpen_);
  EXPECT_FALSE(form.Timer1.Enabled());  // it fires once
  EXPECT_EQ(Column(form.LvwInput, 0), (Texts{"a@a.com", "b@b.com"}));
  EXPECT_EQ(Column(form.LvwInput, 2), (Texts{"A", "B"}));
  EXPECT_EQ(form.TbsInput.Caption(), "输入 (2)");
  EXPECT_EQ(form.TbsFiltered.Caption(), "已过滤 (0)");
  EXPECT_EQ(form.TbsSkipped.Caption(), "已跳过 (0)");
  EXPECT_EQ(form.PgcList.ActivePage(), &form.TbsInput);
  EXPECT_FALSE(form.PnlProgress.Visible());
  EXPECT_EQ(services_.WaitCursorDepth(), 0);
  EXPECT_GE(services_.WaitCursorShows(), 1);

  // Idle buttons: filter and save (the input tab has rows), no copy, no cancel.
  EXPECT_TRUE(form.BitBtnFilter.Enabled());
  EXPECT_TRUE(form.btnOK.Enabled());
  EXPECT_TRUE(form.BitBtnLoad.Enabled());
  EXPECT_FALSE(form.BitBtnCopy.Enabled());
  EXPECT_FALSE(form.BitBtnCancel.Enabled());
  form.PgcList.UserSelect(form.TbsSkipped.PageIndex());
  EXPECT_FALSE(form.btnOK.Enabled());
}

TEST_F(FilterWindowTest, CaptionsCountWithThousandsSeparators) {
  // Four digits are the shortest count that shows a separator.
  for (int i = 0; i < 1234; ++i) mainList_.Add("a" + std::to_string(i) + "@a.com", {"", ""});
  EXPECT_EQ(Open().TbsInput.Caption(), "输入 (1,234)");
}

TEST_F(FilterWindowTest, FilterRunsWithTheConfirmedOptionsAndStoresThem) {
  AddRows(mainList_, {{"Bob@shop.com", "http://shop.com/", "Shop"},
                      {"bob@shop.com", "http://shop.com/b", "Shop"},
                      {"sales@shop.com", "http://shop.com/c", "Shop"},
                      {"x@spam.com", "", ""}});
  TFrmEmailFilterMain& form = Open();
  QueueOptions([](TFrmOptions& dialog) {
    dialog.CbxRemoveDomains.SetChecked(true);
    // The line end after the domain must not produce a second, empty entry in the stored list.
    dialog.EdtRemoveDomains.SetText("spam.com\r\n");
    dialog.CbxNoDuplicateDomains.SetChecked(true);
    dialog.CbxPreferences.SetChecked(true);
    dialog.EdtPreferences.SetText("sales");
  });
  form.BitBtnFilter.Click();

  EXPECT_EQ(Column(form.LvwFiltered, 0), Texts{"sales@shop.com"});
  EXPECT_EQ(Column(form.LvwSkipped, 0), (Texts{"bob@shop.com", "Bob@shop.com", "x@spam.com"}));
  EXPECT_EQ(Column(form.LvwSkipped, 3),
            (Texts{"重复的 E-mail", "已找到优先选择 (sales@shop.com)", "域来自于移除列表"}));
  EXPECT_EQ(form.TbsFiltered.Caption(), "已过滤 (1)");
  EXPECT_EQ(form.TbsSkipped.Caption(), "已跳过 (3)");
  EXPECT_EQ(form.PgcList.ActivePage(), &form.TbsFiltered);
  EXPECT_TRUE(form.BitBtnCopy.Enabled());
  EXPECT_EQ(mainList_.Count(), 4u);  // the main window's list is untouched

  // A fresh object read from the file shows that the options were stored and not merely held by
  // the window.
  TOptions stored;
  stored.LoadOptions(Path("EmailFilter.txt"));
  EXPECT_TRUE(stored.RemoveDomains);
  EXPECT_EQ(stored.RemoveDomainsList, Texts{"spam.com"});
  EXPECT_EQ(stored.PreferencesList, Texts{"sales"});
}

TEST_F(FilterWindowTest, CancellingTheOptionsDialogChangesNothing) {
  AddRows(mainList_, {{"a@a.com", "", ""}});
  TFrmEmailFilterMain& form = Open();
  services_.QueueModal("FrmOptions", [](ui::Form& dialog) {
    // The box is really changed before the cancel, so the checks below would notice a change that
    // slipped through.
    static_cast<TFrmOptions&>(dialog).CbxRemoveWords.SetChecked(true);
    return ui::ModalResult::Cancel;
  });
  form.BitBtnFilter.Click();
  EXPECT_FALSE(form.Options.RemoveWords);
  EXPECT_EQ(form.LvwFiltered.Count(), 0u);
  EXPECT_EQ(form.PgcList.ActivePage(), &form.TbsInput);
  EXPECT_FALSE(std::filesystem::exists(Path("EmailFilter.txt")));
}

TEST_F(FilterWindowTest, CancelInTheMiddleKeepsTheRowsSortedSoFar) {
  for (int i = 0; i < 40; ++i) {
    // 40 rows with 30 different names: rows 30 to 39 repeat user0 to user9.
    mainList_.Add("user" + std::to_string(i % 30) + "@a.com", {"", ""});
  }
  TFrmEmailFilterMain& form = Open();
  QueueOptions([](TFrmOptions&) {});
  // The hook runs whenever the filter run lets waiting messages through, which is the moment a
  // user's click on cancel would arrive.
  services_.DuringMessages = [&form](int round) {
    if (round == 5) form.BitBtnCancel.Click();
  };
  // Reset after the window has opened, so that round 5 is counted from here and falls into the
  // filter run.
  services_.Rounds = 0;
  form.BitBtnFilter.Click();

  const std::size_t sorted = form.LvwFiltered.Count() + form.LvwSkipped.Count();
  // Only bounds are checked, since the number of rows handled per round is not fixed by this test.
  EXPECT_GT(sorted, 0u);
  EXPECT_LT(sorted, 40u);
  EXPECT_EQ(Column(form.LvwFiltered, 0).front(), "user0@a.com");
  EXPECT_EQ(MessageTexts().back(), "已取消");
  // The notice of the cancel is shown as an error message, not as plain information.
  EXPECT_EQ(services_.Messages().back().Kind, ui::MsgKind::Error);
  EXPECT_FALSE(form.PnlProgress.Visible());
  EXPECT_FALSE(form.BitBtnCancel.Enabled());
  EXPECT_TRUE(form.BitBtnFilter.Enabled());
  EXPECT_EQ(form.TbsFiltered.Caption(),
            "已过滤 (" + std::to_string(form.LvwFiltered.Count()) + ")");

  // The next run starts afresh and goes to the end.
  services_.DuringMessages = nullptr;
  // Each run asks for the options again, so the second one needs its own answer in the queue.
  QueueOptions([](TFrmOptions&) {});
  form.BitBtnFilter.Click();
  // Rows left over from the cancelled run would push the two counts above 30 and 10.
  EXPECT_EQ(form.LvwFiltered.Count(), 30u);
  EXPECT_EQ(form.LvwSkipped.Count(), 10u);
}

TEST_F(FilterWindowTest, ClosingDuringARunCancelsItAndThenCloses) {
  for (int i = 0; i < 40; ++i) mainList_.Add("user" + std::to_string(i) + "@a.com", {"", ""});
  TFrmEmailFilterMain& form = Open();
  // Shown first, so that the window being invisible later can only come from the close.
  form.Show();
  QueueOptions([](TFrmOptions&) {});
  // Starts as true so that the test fails if the hook never gets to call Close.
  bool closedAtOnce = true;
  services_.DuringMessages = [&](int round) {
    if (round == 3) closedAtOnce = form.Close();
  };
  services_.Rounds = 0;
  form.BitBtnFilter.Click();
  // Close returns false in the middle of the run because it only asks for the cancel; the window
  // goes away once the run has wound up.
  EXPECT_FALSE(closedAtOnce);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(windowOpen_);
  EXPECT_LT(form.LvwFiltered.Count(), 40u);
  EXPECT_TRUE(MessageTexts().empty());  // a close cancels without "已取消"
  // The options confirmed for the run are stored even though it did not finish.
  EXPECT_TRUE(std::filesystem::exists(Path("EmailFilter.txt")));
}

TEST_F(FilterWindowTest, LoadsAListFileInAnyFieldOrder) {
  const std::string file = Write("list.csv",
                                 "Contact us today,info@a.com,http://www.a.com/\r\n"
                                 "http://b.com/,\"Shop, Ltd\",sales@b.com\r\n"
                                 "no address on this line\r\n"
                                 "c@c.com\r\n");
  TFrmEmailFilterMain& form = Open();
  // Leaves the input tab first, so that the check below proves that loading brings it back to the
  // front.
  form.PgcList.UserSelect(form.TbsSkipped.PageIndex());
  services_.QueueOpenFileName(file);
  form.BitBtnLoad.Click();

  // Fields are told apart by their content, not by their position, and the line without an address
  // adds no row.
  EXPECT_EQ(Column(form.LvwInput, 0), (Texts{"info@a.com", "sales@b.com", "c@c.com"}));
  EXPECT_EQ(Column(form.LvwInput, 1), (Texts{"http://www.a.com/", "http://b.com/", ""}));
  // In an unquoted name the spaces turn into semicolons; a quoted name keeps both its comma and
  // its space.
  EXPECT_EQ(Column(form.LvwInput, 2), (Texts{"Contact;us;today", "Shop, Ltd", ""}));
  EXPECT_EQ(form.PgcList.ActivePage(), &form.TbsInput);
  EXPECT_EQ(form.TbsInput.Caption(), "输入 (3)");
  EXPECT_EQ(form.Options.LastLoadFolder, folder_.string() + "/");
  const ui::FileDialogRequest& dialog = services_.FileDialogs().back();
  EXPECT_EQ(dialog.Filter, "文本文件 (*.txt)|*.txt|CSV 文件 (*.csv)|*.csv|所有文件 (*.*)|*.*");
  TOptions stored;
  stored.LoadOptions(Path("EmailFilter.txt"));
  EXPECT_EQ(stored.LastLoadFolder, folder_.string() + "/");

  // The next load opens in that folder; a file that cannot be read is reported.
  services_.QueueOpenFileName(Path("gone.txt"));
  form.BitBtnLoad.Click();
  // The folder remembered from the first load is offered although the new file name leads to
  // nothing.
  EXPECT_EQ(services_.FileDialogs().back().InitialDir, folder_.string() + "/");
  ASSERT_FALSE(services_.Messages().empty());
  EXPECT_NE(MessageTexts().back().find("gone.txt"), std::string::npos);
  EXPECT_FALSE(form.PnlProgress.Visible());
  // A failed load must bring the window back to its idle state, or no second try would be
  // possible.
  EXPECT_TRUE(form.BitBtnLoad.Enabled());
}

TEST_F(FilterWindowTest, SavesTheListOnTheActiveTab) {
  AddRows(mainList_, {{"a@a.com", "http://a.com/", "Shop, Ltd"}, {"a@a.com", "", "Home page"}});
  TFrmEmailFilterMain& form = Open();
  QueueOptions([](TFrmOptions&) {});
  form.BitBtnFilter.Click();
  form.PgcList.UserSelect(form.TbsSkipped.PageIndex());
  ASSERT_TRUE(form.btnOK.Enabled());
  // The existing file is longer than nothing and has other text, so an append instead of a
  // replacement would show.
  Write("skipped.txt", "old contents that go\r\n");
  services_.QueueSaveFileName(Path("skipped.txt"));
  form.btnOK.Click();
  // Skipped rows carry the reason as a fourth field. A field is quoted when it holds a space as
  // well as a comma, because loading would turn the spaces of an unquoted name into semicolons.
  EXPECT_EQ(Read("skipped.txt"), "a@a.com,,\"Home page\",\"重复的 E-mail\"\r\n");

  form.PgcList.UserSelect(form.TbsFiltered.PageIndex());
  services_.QueueSaveFileName(Path("kept.txt"));
  form.btnOK.Click();
  // Filtered rows have no reason, so three fields are written.
  EXPECT_EQ(Read("kept.txt"), "a@a.com,http://a.com/,\"Shop, Ltd\"\r\n");
  EXPECT_EQ(form.Options.LastSaveFolder, folder_.string() + "/");
  EXPECT_EQ(services_.FileDialogs().back().DefaultExt, ".txt");

  // Saved rows load back as they were.
  services_.QueueOpenFileName(Path("kept.txt"));
  form.BitBtnLoad.Click();
  EXPECT_EQ(Column(form.LvwInput, 2), Texts{"Shop, Ltd"});
}

TEST_F(FilterWindowTest, CopyBackAsksOnlyWhenTheMainListHasRows) {
  AddRows(mainList_, {{"a@a.com", "", ""}, {"a@a.com", "", ""}, {"b@b.com", "", ""}});
  TFrmEmailFilterMain& form = Open();
  // Emptied after the window took its copy: the filter still has its three rows, and the copy back
  // meets an empty list and asks nothing.
  mainList_.Clear();
  QueueOptions([](TFrmOptions&) {});
  form.BitBtnFilter.Click();
  form.BitBtnCopy.Click();
  EXPECT_TRUE(services_.Messages().empty());
  EXPECT_EQ(Column(mainList_, 0), (Texts{"a@a.com", "b@b.com"}));
  EXPECT_GE(countRefreshes_, 2);
  EXPECT_EQ(form.GetWindowState(), ui::WindowState::Minimized);

  // The copy had minimized the window; it is restored so that the refused copy can be seen to
  // leave it alone.
  form.SetWindowState(ui::WindowState::Normal);
  AddRows(mainList_, {{"c@c.com", "", ""}});
  services_.QueueMessageAnswer(ui::MsgAnswer::No);
  form.BitBtnCopy.Click();
  EXPECT_EQ(MessageTexts(),
            Texts{"该操作将会删除主窗口中现有的 Email - Email 列表。\r\n你想要继续吗?"});
  EXPECT_EQ(mainList_.Count(), 3u);
  EXPECT_EQ(form.GetWindowState(), ui::WindowState::Normal);

  services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
  form.BitBtnCopy.Click();
  EXPECT_EQ(Column(mainList_, 0), (Texts{"a@a.com", "b@b.com"}));
}

TEST_F(FilterWindowTest, ColumnWidthsAreKeptInTheOptions) {
  TFrmEmailFilterMain& form = Open();
  form.LvwSkipped.SetColumnWidth(3, 321);
  form.LvwInput.SetColumnWidth(0, 111);
  // Closing is what writes the changed widths to the options file.
  form.Close();
  EXPECT_FALSE(windowOpen_);
  TOptions stored;
  stored.LoadOptions(Path("EmailFilter.txt"));
  // The key joins the list's name and the column's caption with an underscore, so renaming either
  // would lose the stored width.
  EXPECT_EQ(stored.ColumnSize("LvwSkipped_原因"), "321");
  EXPECT_EQ(stored.ColumnSize("LvwInput_Email"), "111");

  // The next window takes them; an entry that is no number leaves the width alone.
  stored.SetColumnSize("LvwInput_URL", "wide");
  stored.SaveOptions(Path("EmailFilter.txt"));
  TFrmEmailFilterMain& next = Open();
  EXPECT_EQ(next.LvwSkipped.Columns()[3].Width, 321);
  EXPECT_EQ(next.LvwInput.Columns()[0].Width, 111);
  // "wide" is ignored and the column stays at its built-in width.
  EXPECT_EQ(next.LvwInput.Columns()[1].Width, 230);
}

TEST_F(FilterWindowTest, AnOptionsFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  // The folder is never created, so each attempt to save the options fails.
  services_.SetProgramFolder(Path("missing-folder") + "/");
  AddRows(mainList_, {{"a@a.com", "", ""}});
  TFrmEmailFilterMain& form = Open();
  QueueOptions([](TFrmOptions&) {});
  form.BitBtnFilter.Click();
  ASSERT_EQ(services_.Messages().size(), 1u);
  EXPECT_NE(MessageTexts().front().find("EmailFilter.txt"), std::string::npos);
  // The failure to save comes before the sorting and does not stop it.
  EXPECT_EQ(form.LvwFiltered.Count(), 1u);
  // Closing reports it again and still closes.
  EXPECT_TRUE(form.Close());
  EXPECT_EQ(services_.Messages().size(), 2u);
  EXPECT_FALSE(windowOpen_);
}

TEST_F(FilterWindowTest, AnInstalledProgramKeepsTheOptionsInTheUsersFolder) {
  std::filesystem::create_directories(Path("program"));
  // The first folder holds the shipped file, the second belongs to the user and is not created
  // here; the program must cope with its absence.
  services_.SetProgramFolders({Path("program") + "/", Path("user") + "/"});
  const std::string shipped = "object TOptions\r\n  IncludeWords = True\r\nend\r\n";
  Write("program/EmailFilter.txt", shipped);
  TFrmEmailFilterMain& form = Open();
  // With no copy in the user's folder yet, the shipped file supplies the options.
  EXPECT_TRUE(form.Options.IncludeWords);
  form.Options.RemoveWords = true;
  form.Close();
  // Saving must go to the user's folder and leave the shipped file byte for byte as it was.
  EXPECT_EQ(Read("program/EmailFilter.txt"), shipped);
  // The user's copy is read from then on.
  EXPECT_TRUE(Open().Options.RemoveWords);
  // The shipped setting was carried over into the user's copy, so it survives next to the new one.
  EXPECT_TRUE(form_->Options.IncludeWords);
}

TEST_F(FilterWindowTest, HelpAndF1OpenTheFilterPages) {
  std::filesystem::create_directories(Path("help"));
  // The pages are written before the window opens, and the help button is then found enabled.
  const std::string window = Write("help/email_filter.htm", "<html></html>");
  const std::string options = Write("help/email_filter_option.htm", "<html></html>");
  AddRows(mainList_, {{"a@a.com", "", ""}});
  TFrmEmailFilterMain& form = Open();
  EXPECT_TRUE(form.BitBtn3.Enabled());
  form.BitBtn3.Click();
  form.OnHelp();
  services_.QueueModal("FrmOptions", [](ui::Form& dialog) {
    // The dialog is still open inside this callback, so its button and F1 can be tried before the
    // cancel ends it.
    static_cast<TFrmOptions&>(dialog).BitBtn3.Click();
    dialog.OnHelp();
    return ui::ModalResult::Cancel;
  });
  form.BitBtnFilter.Click();
  // Button and F1 lead to the same page in each window: twice the window's page, then twice the
  // dialog's.
  EXPECT_EQ(services_.ShellOpened(), (Texts{window, window, options, options}));
}

}  // namespace
}  // namespace quarvel::filter
