// The result lists' commands: copy, sort, delete, clear, tab change, browser, folders, File menu.
#include "main_form_fixture.h"

namespace quarvel::app::testing {
namespace {

namespace fs = std::filesystem;

// SetUp already creates the form, so the tests use form_ directly and fill its lists afterwards.
class ListCommandsTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Create();
  }
  // Adds rows to the selection and leaves earlier ones selected. A test that needs a single other
  // row has to deselect the old one itself.
  void Select(std::initializer_list<std::size_t> rows) {
    for (std::size_t row : rows) form_->ListView_Email.SetSelected(row, true);
  }
};

TEST_F(ListCommandsTest, CopyPutsTheSelectedAddressesOnTheClipboard) {
  AddEmails({{"a@x.com", "http://x.com/1", "A"},
             {"b@x.com", "http://x.com/2", "B"},
             {"c@x.com", "http://x.com/3", "C"}});
  Select({1});
  form_->Copy1.Click();
  EXPECT_EQ(services_.ClipboardText(), "b@x.com");

  // Row 1 is still selected, so this makes two rows. One address is copied bare, while with
  // several each address ends in a line break, the last one included.
  Select({2});
  form_->pmCopy.Click();
  EXPECT_EQ(services_.ClipboardText(), "b@x.com\r\nc@x.com\r\n");
  EXPECT_TRUE(services_.Messages().empty());
  EXPECT_EQ(services_.WaitCursorDepth(), 0);
}

TEST_F(ListCommandsTest, CommandsOnNoSelectionReportIt) {
  AddEmails({{"a@x.com", "http://x.com/1", "A"}});
  for (ui::MenuItem* command : {&form_->Copy1, &form_->Delete1, &form_->pmLoadURLInBrowser}) {
    // The records are emptied for each command, so a size of 1 proves that this command reported
    // exactly once.
    services_.ClearRecords();
    command->Click();
    ASSERT_EQ(services_.Messages().size(), 1u) << command->Name();
    EXPECT_EQ(LastMessage().Text, "未选定记录!");
    EXPECT_EQ(LastMessage().Kind, ui::MsgKind::Information);
  }
  EXPECT_EQ(form_->ListView_Email.Count(), 1u);
}

TEST_F(ListCommandsTest, HeaderClicksSortAscendingDescendingAscending) {
  AddEmails({{"b@x.com", "http://b.com/", "2"},
             {"c@x.com", "http://C.com/", "1"},
             {"a@x.com", "http://a.com/", "3"}});
  ui::ListView& list = form_->ListView_Email;
  list.UserColumnClick(1);
  // Case is ignored: by byte value the capital C would come before a and b, yet its row ends up
  // last.
  EXPECT_EQ(EmailColumn(1), (std::vector<std::string>{"http://a.com/", "http://b.com/",
                                                      "http://C.com/"}));
  list.UserColumnClick(1);
  EXPECT_EQ(EmailColumn(1), (std::vector<std::string>{"http://C.com/", "http://b.com/",
                                                      "http://a.com/"}));
  list.UserColumnClick(1);
  EXPECT_EQ(EmailColumn(1).front(), "http://a.com/");
  // The URL column is left descending on purpose. If the direction were merely toggled for the
  // whole list, or kept, the click on column 0 could not be told from a proper restart in
  // ascending order.
  list.UserColumnClick(1);  // descending again
  list.UserColumnClick(0);  // another column starts ascending
  EXPECT_EQ(EmailColumn(0), (std::vector<std::string>{"a@x.com", "b@x.com", "c@x.com"}));
}

TEST_F(ListCommandsTest, SortComparesIgnoringTheCaseOfAToZOnly) {
  // Equal texts compare equal: the sort keeps their order, ascending and descending alike.
  AddEmails({{"b@x.com", "", ""}, {"Same@x.com", "", "first"}, {"same@X.com", "", "second"},
             {"A@x.com", "", ""}, {"\xE9@x.com", "", ""}});
  form_->ListView_Email.UserColumnClick(0);
  // The byte E9 sorts after the letters, so bytes count as unsigned; as a signed char it would be
  // negative and come first.
  EXPECT_EQ(EmailColumn(0), (std::vector<std::string>{"A@x.com", "b@x.com", "Same@x.com",
                                                      "same@X.com", "\xE9@x.com"}));
  form_->ListView_Email.UserColumnClick(0);
  EXPECT_EQ(EmailColumn(0), (std::vector<std::string>{"\xE9@x.com", "Same@x.com", "same@X.com",
                                                      "b@x.com", "A@x.com"}));
}

TEST_F(ListCommandsTest, DeletingSelectedRowsKeepsTheRestInOrder) {
  for (int i = 0; i < 10; ++i) {
    form_->ListView_Email.Add("m" + std::to_string(i) + "@x.com", {"http://x.com/", ""});
  }
  // The rows lie apart because each removal moves the later rows up. Deleting 1, 4 and 7 in rising
  // order by their old indexes would take m1, m5 and m9 instead of m1, m4 and m7.
  Select({1, 4, 7});
  services_.QueueMessageAnswer(ui::MsgAnswer::No);
  form_->Delete1.Click();
  EXPECT_EQ(form_->ListView_Email.Count(), 10u);
  EXPECT_EQ(LastMessage().Text, "你确定你想要删除选定的行吗?");
  EXPECT_EQ(LastMessage().Buttons, ui::MsgButtons::YesNo);

  services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
  // The refused deletion left the selection alone, so the pop-up command acts on the same three
  // rows and 10 - 3 = 7 remain.
  form_->pmDelete.Click();
  EXPECT_EQ(EmailColumn(0), (std::vector<std::string>{"m0@x.com", "m2@x.com", "m3@x.com",
                                                      "m5@x.com", "m6@x.com", "m8@x.com",
                                                      "m9@x.com"}));
  EXPECT_EQ(form_->Label14.Caption(), "7");

  // Row 0 is m0 here. A count of 6 afterwards also shows that no selection was left over from the
  // first deletion, since that would have removed further rows.
  Select({0});
  services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
  form_->Delete1.Click();
  EXPECT_EQ(EmailColumn(0).front(), "m2@x.com");
  EXPECT_EQ(form_->Label14.Caption(), "6");
}

TEST_F(ListCommandsTest, ClearAsksAndNoKeepsTheList) {
  AddEmails({{"a@x.com", "", ""}, {"b@x.com", "", ""}});
  // The answer is queued before the click because the question is asked and answered while Click
  // is still running.
  services_.QueueMessageAnswer(ui::MsgAnswer::No);
  form_->pmClear.Click();
  EXPECT_EQ(form_->ListView_Email.Count(), 2u);
  EXPECT_EQ(LastMessage().Text, "你确定你想要删除所有行吗?");

  services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
  form_->pmClear.Click();
  EXPECT_EQ(form_->ListView_Email.Count(), 0u);
  EXPECT_EQ(form_->Label14.Caption(), "0");
}

TEST_F(ListCommandsTest, SelectAllAndInvert) {
  AddEmails({{"a@x.com", "", ""}, {"b@x.com", "", ""}, {"c@x.com", "", ""}});
  Select({1});
  // With only row 1 of three selected, inverting leaves rows 0 and 2 selected.
  form_->InvertSelection1.Click();
  EXPECT_TRUE(form_->ListView_Email.Selected(0));
  EXPECT_FALSE(form_->ListView_Email.Selected(1));
  EXPECT_TRUE(form_->ListView_Email.Selected(2));
  form_->SelectAll1.Click();
  EXPECT_EQ(form_->ListView_Email.SelCount(), 3u);
}

TEST_F(ListCommandsTest, LoadUrlInBrowserOpensThePageUrlAndLaunchesNothing) {
  AddEmails({{"a@x.com", "http://Site.example/contact.htm", "Contact"},
             {"b@x.com", "no address here", "none"},
             {"c@x.com", "https://secure.example/", ""}});
  // The address comes from column 1 of the selected row and reaches the browser with its capital S
  // intact.
  Select({0});
  form_->pmLoadURLInBrowser.Click();
  EXPECT_EQ(services_.ShellOpened(),
            std::vector<std::string>{"http://Site.example/contact.htm"});

  // Select only adds, so row 0 is deselected first; otherwise its valid URL would still be part of
  // the selection.
  form_->ListView_Email.SetSelected(0, false);
  Select({1});
  form_->pmLoadURLInBrowser.Click();
  EXPECT_EQ(LastMessage().Text, "无效的 URL!");

  form_->ListView_Email.SetSelected(1, false);
  Select({2});
  form_->pmLoadURLInBrowser.Click();
  // The first URL is still on record, so only the newest entry is compared.
  EXPECT_EQ(services_.ShellOpened().back(), "https://secure.example/");
}

TEST_F(ListCommandsTest, FailedSiteTabHasItsOwnCountAndCopy) {
  form_->ListBox_InactiveSites.Add("http://b.example/");
  form_->ListBox_InactiveSites.Add("http://A.example/");
  EXPECT_EQ(form_->ListBox_InactiveSites.Items().front(), "http://A.example/");  // sorted
  AddEmails({{"a@x.com", "", ""}});
  Select({0});

  form_->PageControl1.UserSelect(form_->TabSheet_InactiveSites.PageIndex());
  // Both tabs share this label, so it has to change with the tab: 2 failed sites here, 1 address
  // after switching back.
  EXPECT_EQ(form_->Label14.Caption(), "2");
  EXPECT_TRUE(form_->lblInactiveSitesTotal.Visible());
  EXPECT_FALSE(form_->Label6.Visible());
  EXPECT_FALSE(form_->btnFilterList.Enabled());
  EXPECT_TRUE(form_->btnSaveData.Enabled());

  // Edit > Copy works on the (empty) meta tag list here.
  form_->Copy1.Click();
  EXPECT_EQ(LastMessage().Text, "未选定记录!");
  EXPECT_EQ(services_.ClipboardText(), "");

  // Opening the pop-up is what updates its items. The copy item is off while no site is chosen,
  // and the pop-up has to be opened again after SetItemIndex for the item to come on.
  form_->PopupMenu_InactiveSites.Click();  // the pop-up opens
  EXPECT_FALSE(form_->pmCopySelectedURL.Enabled());
  form_->ListBox_InactiveSites.SetItemIndex(1);
  form_->PopupMenu_InactiveSites.Click();
  ASSERT_TRUE(form_->pmCopySelectedURL.Enabled());
  form_->pmCopySelectedURL.Click();
  // Index 1 is b.example although it was added first, because the sorted list puts A.example at
  // index 0.
  EXPECT_EQ(services_.ClipboardText(), "http://b.example/");

  form_->PageControl1.UserSelect(form_->TabSheet_Email.PageIndex());
  EXPECT_EQ(form_->Label14.Caption(), "1");
  EXPECT_TRUE(form_->Label6.Visible());
  EXPECT_FALSE(form_->lblInactiveSitesTotal.Visible());
  EXPECT_TRUE(form_->btnFilterList.Enabled());
}

TEST_F(ListCommandsTest, SaveStaysOffWhileARunIsActive) {
  AddEmails({{"a@x.com", "", ""}});
  form_->RunPhaseChanged(crawl::TRunPhase::Running);
  // A tab change works out the save button anew. Going there and back during the run checks that
  // the address in the list is not enough to switch it on.
  form_->PageControl1.UserSelect(form_->TabSheet_InactiveSites.PageIndex());
  form_->PageControl1.UserSelect(form_->TabSheet_Email.PageIndex());
  EXPECT_FALSE(form_->btnSaveData.Enabled());
  form_->RunPhaseChanged(crawl::TRunPhase::Idle);
  // Once idle, the button depends on the list of the chosen tab: the site list is empty, the
  // e-mail list has one row.
  form_->PageControl1.UserSelect(form_->TabSheet_InactiveSites.PageIndex());
  EXPECT_FALSE(form_->btnSaveData.Enabled());  // no failed sites
  form_->PageControl1.UserSelect(form_->TabSheet_Email.PageIndex());
  EXPECT_TRUE(form_->btnSaveData.Enabled());
}

TEST_F(ListCommandsTest, FileMenuFollowsTheRunState) {
  TMainForm& form = *form_;
  // Clicking the top item stands for opening the menu, which brings its commands in line with the
  // present phase.
  form.File1.Click();
  EXPECT_TRUE(form.NewSession1.Enabled());
  EXPECT_TRUE(form.OpenSession1.Enabled());
  EXPECT_FALSE(form.StopEntireExtraction1.Enabled());
  EXPECT_FALSE(form.StopSessionNOW2.Enabled());
  EXPECT_FALSE(form.mnuStopQueueURL.Enabled());
  EXPECT_TRUE(form.OpenDataFolder1.Enabled());

  // Running.
  form.RunPhaseChanged(crawl::TRunPhase::Running);
  form.File1.Click();
  EXPECT_FALSE(form.NewSession1.Enabled());
  EXPECT_TRUE(form.StopEntireExtraction1.Enabled());
  EXPECT_TRUE(form.StopSessionNOW2.Enabled());
  EXPECT_TRUE(form.mnuStopQueueURL.Enabled());
  EXPECT_TRUE(form.OpenDataFolder1.Enabled());

  // Paused, queueing stopped.
  form.RunPhaseChanged(crawl::TRunPhase::Paused);
  form.State.StopQueueing = true;
  form.File1.Click();
  EXPECT_FALSE(form.StopSessionNOW2.Enabled());
  EXPECT_FALSE(form.mnuStopQueueURL.Enabled());
  // A paused run can still be ended as a whole, so this item stays on while the other two stop
  // commands go off.
  EXPECT_TRUE(form.StopEntireExtraction1.Enabled());
}

TEST_F(ListCommandsTest, OpenDataFolderOpensTheRunFolderWhenItExists) {
  // No run has set an existing folder yet, so the command reports that and opens nothing.
  form_->btnOpenData.Click();
  EXPECT_EQ(LastMessage().Text, "文件未找到!");
  EXPECT_TRUE(services_.ShellOpened().empty());

  const fs::path run = root_ / "www.example.com";
  fs::create_directories(run);
  // The run folder is read from the session at the time of the click, and its trailing slash is
  // passed on unchanged. The button and the menu item lead to the same command.
  form_->State.DownloadSession.SaveInFolder = run.string() + "/";
  form_->OpenDataFolder1.Click();
  EXPECT_EQ(services_.ShellOpened(), std::vector<std::string>{run.string() + "/"});
}

TEST_F(ListCommandsTest, DataFolderIsTheDataRoot) {
  form_->DataFolder1.Click();
  EXPECT_EQ(services_.ShellOpened(), std::vector<std::string>{form_->RootDataFolder});

  // The folder vanishes while the form is open. RootDataFolder keeps its text, so the message can
  // still name it, and the one opened folder on record is from the first click.
  fs::remove_all(root_);
  form_->DataFolder1.Click();
  EXPECT_EQ(LastMessage().Text, "未找到文件夹!\r" + form_->RootDataFolder);
  EXPECT_EQ(services_.ShellOpened().size(), 1u);
}

// The short cuts of the File menu work exactly while their items are enabled: the items follow
// the end of a run without the menu being opened again.
TEST_F(ListCommandsTest, FileMenuItemsFollowTheRunWithoutTheMenuOpening) {
  TMainForm& form = *form_;
  form.RunPhaseChanged(crawl::TRunPhase::Running);
  form.SiteProgressChanged(true);
  form.File1.Click();  // the user opens the menu during the run and stops it from there
  ASSERT_FALSE(form.NewSession1.Enabled());

  // These calls report the end of a run: the site's progress stops, the phase turns idle, then the
  // end is announced. The menu is not clicked in between, so the items checked below were updated
  // by the calls themselves.
  form.SiteProgressChanged(false);
  form.RunPhaseChanged(crawl::TRunPhase::Idle);
  form.RunEnded(crawl::TRunEndReason::Stopped);
  EXPECT_TRUE(form.NewSession1.Enabled());
  EXPECT_TRUE(form.OpenSession1.Enabled());
  EXPECT_FALSE(form.StopEntireExtraction1.Enabled());
  EXPECT_FALSE(form.StopSessionNOW2.Enabled());

  // A second run starts from the enabled items, which checks the opposite direction: New goes off
  // and the stop command comes on, again without a click on the menu.
  form.RunPhaseChanged(crawl::TRunPhase::Running);
  form.SiteProgressChanged(true);
  EXPECT_FALSE(form.NewSession1.Enabled());
  EXPECT_TRUE(form.StopSessionNOW2.Enabled());
  form.RunPhaseChanged(crawl::TRunPhase::Paused);
  EXPECT_FALSE(form.StopSessionNOW2.Enabled());
}

}  // namespace
}  // namespace quarvel::app::testing
