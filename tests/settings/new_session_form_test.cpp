#include "settings/new_session_form.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "recording_services.h"
#include "settings/data_folder_names.h"
#include "settings/domain_list.h"

namespace quarvel::settings {
namespace {

const std::string Root = "/data/root/";

class NewSessionFormTest : public ::testing::Test {
 protected:
  // The dialog as a new run shows it.
  void ShowForNewRun() {
    form.ResetForNewRun();
    form.DoShow();
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : services.Messages) texts.push_back(m.Text);
    return texts;
  }

  testing::RecordingServices services;
  state::CrawlState state;
  TNewSessionForm form{services, state, Root};
};

TEST_F(NewSessionFormTest, CreatedWithHiddenTabsAndDefaults) {
  EXPECT_FALSE(form.TabSheet_Size.TabVisible());
  EXPECT_FALSE(form.TabSheet_Login.TabVisible());
  EXPECT_FALSE(form.TabSheet_Filter.TabVisible());
  EXPECT_TRUE(form.TabSheet_Connection.TabVisible());
  EXPECT_EQ(form.txtLastDate.Text().size(), 10u);
  EXPECT_EQ(form.txtLastTime.Text().size(), 8u);
  EXPECT_EQ(form.cboSpideringMode_ExternalSite.ItemIndex(), 0);
  EXPECT_EQ(form.cboSaveExternalURLListType.ItemIndex(), 0);
  EXPECT_TRUE(form.optSearchEngines.Checked());
  EXPECT_TRUE(form.txtPassword.Masked());
  EXPECT_TRUE(form.txtProxyPassword.Masked());
  EXPECT_FALSE(form.btnSelectSearchEngines.Enabled());
  EXPECT_FALSE(form.btnURLGenerator.Enabled());
  EXPECT_EQ(form.txtMaximumThreads.Text(), "20");
  EXPECT_EQ(form.txtRequestTimeOutPeriod.Text(), "60");
}

TEST_F(NewSessionFormTest, LoadsTheDomainListBesideTheProgram) {
  testing::TempFolder program;
  services.Folder = program.Slash();
  std::ofstream(program.Path / "DomainList.txt") << ".com\r\n.org\r\n";
  TNewSessionForm fresh(services, state, Root);
  EXPECT_EQ(fresh.memDomainList.Lines(), (std::vector<std::string>{".com", ".org"}));
}

TEST_F(NewSessionFormTest, SavedDomainListIsTheUsersCopyFromThenOn) {
  testing::TempFolder program;
  services.Folder = program.Slash();
  services.UserFolder = program.Slash() + "home/quarvel/";
  std::ofstream(program.Path / "DomainList.txt") << ".com\r\n";
  TNewSessionForm first(services, state, Root);
  EXPECT_EQ(first.memDomainList.Lines(), std::vector<std::string>{".com"});

  first.memDomainList.SetText(".net");
  first.btnSaveDomainList.Click();
  EXPECT_EQ(services.Messages.back().Text, "当前域列表已被保存!");
  std::ifstream programCopy(program.Path / "DomainList.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(programCopy), {}), ".com\r\n");
  TNewSessionForm next(services, state, Root);
  EXPECT_EQ(next.memDomainList.Lines(), std::vector<std::string>{".net"});
  EXPECT_TRUE(std::filesystem::exists(program.Path / "home/quarvel/DomainList.txt"));
}

TEST_F(NewSessionFormTest, ShortStartAddressesAreRefused) {
  form.optWebSiteOrDirs.SetChecked(true);
  ShowForNewRun();
  struct Case {
    const char* Address;
    bool Accepted;
  };
  for (const Case& c : {Case{"http://www.", false}, Case{"http://abcde", false},
                        Case{"http://abcdef", true}}) {
    SCOPED_TRACE(c.Address);
    services.Messages.clear();
    form.SetModalResult(ui::ModalResult::None);
    form.cboMainUrl.SetText(c.Address);
    form.btnOK.Click();
    EXPECT_EQ(form.GetModalResult() == ui::ModalResult::OK, c.Accepted);
    if (!c.Accepted) {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无效的起始地址!"});
      EXPECT_EQ(services.Messages[0].Kind, ui::MsgKind::Warning);
      EXPECT_EQ(form.FocusedControl(), &form.cboMainUrl);
    }
  }
}

TEST_F(NewSessionFormTest, FailedCheckOnAnotherPageActivatesTheGeneralPage) {
  ShowForNewRun();
  form.PageControl1.SetActivePage(&form.TabSheet_Other);
  form.btnOK.Click();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"你必须至少输入一个关键字!"});
  EXPECT_EQ(form.PageControl1.ActivePage(), &form.TabSheet_General);
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::None);
}

TEST_F(NewSessionFormTest, OtherConfirmationChecks) {
  ShowForNewRun();
  form.optURLsFromFile.SetChecked(true);
  form.txtURLFileName.SetText("/no/such/list.txt");
  form.btnOK.Click();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"文件未找到!\r/no/such/list.txt"});

  services.Messages.clear();
  form.optWebSiteOrDirs.SetChecked(true);
  form.cboMainUrl.SetText("http://example.com");
  form.chkExtractEmail.SetChecked(false);
  form.btnOK.Click();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"没有要搜集的项目!"});
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::None);
}

// A certificate file that cannot be read would fail every TLS connection of the run: the
// dialog refuses it, on the page that holds it, and takes a readable one.
TEST_F(NewSessionFormTest, ACertificateFileThatCannotBeReadIsRefused) {
  testing::TempFolder folder;
  const std::string readable = (folder.Path / "ca.pem").string();
  std::ofstream(readable) << "not even a certificate";
  form.optWebSiteOrDirs.SetChecked(true);
  ShowForNewRun();
  form.cboMainUrl.SetText("https://example.com/");
  struct Case {
    std::string File;
    std::string Reason;  // empty: accepted
  };
  for (const Case& c : {Case{"/no/such/ca.pem", std::strerror(ENOENT)},
                        Case{folder.Path.string(), std::strerror(EISDIR)}, Case{readable, ""}}) {
    SCOPED_TRACE(c.File);
    services.Messages.clear();
    form.SetModalResult(ui::ModalResult::None);
    form.PageControl1.SetActivePage(&form.TabSheet_General);
    form.txtCertificateFile.SetText(c.File);
    form.btnOK.Click();
    if (c.Reason.empty()) {
      EXPECT_EQ(form.GetModalResult(), ui::ModalResult::OK);
      EXPECT_TRUE(services.Messages.empty());
      continue;
    }
    EXPECT_EQ(form.GetModalResult(), ui::ModalResult::None);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无法读取证书文件!\r" + c.File + "\r" + c.Reason});
    EXPECT_EQ(form.PageControl1.ActivePage(), &form.TabSheet_Connection);
    EXPECT_EQ(form.FocusedControl(), &form.txtCertificateFile);
  }
}

TEST_F(NewSessionFormTest, SiteAddressGivesTheFolder) {
  const std::string long70 =
      "http://www.example.com/" + std::string(60, 'p');  // 71 characters after the cuts
  struct Case {
    std::string Address;
    std::string Folder;
  };
  for (const Case& c : {Case{"http://www.x/a/b", Root + "x_a_b"},
                        Case{"HTTP://WWW.example.com/", Root + "example.com"},
                        Case{"http://example.com/a?b=c:d", Root + "example.com_a_b=c_d"},
                        Case{"http://example.com/x-", Root + "example.com_x"},
                        Case{"http://me:pw@example.com/", Root + "example.com"},
                        Case{long70, Root + ("example.com_" + std::string(60, 'p')).substr(0, 55)}}) {
    SCOPED_TRACE(c.Address);
    EXPECT_EQ(SiteFolderName(Root, c.Address), c.Folder);
  }
  form.optWebSiteOrDirs.SetChecked(true);
  form.cboMainUrl.SetText("http://www.x/a/b/");
  EXPECT_EQ(form.cboSaveFolder.Text(), Root + "x_a_b");
}

TEST_F(NewSessionFormTest, KeywordAndUrlFileFolders) {
  form.memKeywords.SetText("price: low\r\nsecond");
  EXPECT_EQ(form.cboSaveFolder.Text(), Root + "price_ low");
  form.memKeywords.SetText("");
  EXPECT_EQ(form.cboSaveFolder.Text(), Root);
  EXPECT_EQ(KeywordFolderName(Root, "a/b\\c|d\"e*?<>%"), Root + "a_b_c_d_e_____");

  form.optURLsFromFile.SetChecked(true);
  const std::string folder = form.cboSaveFolder.Text();
  ASSERT_EQ(folder.rfind(Root, 0), 0u);
  const std::string name = folder.substr(Root.size());
  EXPECT_EQ(name.size(), 19u);  // date and time, ":" made "_"
  EXPECT_EQ(name.find(':'), std::string::npos);
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_EQ(name[13], '_');
}

// A keyword or site that is "." or ".." would name the data root or its parent: its dots are
// replaced like the characters a file name cannot hold, so that every run folder the dialog
// proposes lies inside the root. Longer runs of dots are names like any other.
TEST_F(NewSessionFormTest, FolderNamesNeverLeaveTheDataRoot) {
  struct Case {
    std::string Folder, Expected;
  };
  for (const Case& c : {Case{KeywordFolderName(Root, ".."), Root + "__"},
                        Case{KeywordFolderName(Root, "."), Root + "_"},
                        Case{KeywordFolderName(Root, "..."), Root + "..."},
                        Case{KeywordFolderName(Root, "../etc"), Root + ".._etc"},
                        Case{KeywordFolderName(Root, ".. "), Root + ".. "},
                        Case{SiteFolderName(Root, "http://../"), Root + "__"},
                        Case{SiteFolderName(Root, "http://www../"), Root + "_"},
                        Case{SiteFolderName(Root, "http://.-"), Root + "_"},
                        Case{SiteFolderName(Root, "http://../x"), Root + ".._x"}}) {
    EXPECT_EQ(c.Folder, c.Expected);
  }
  form.memKeywords.SetText("..\r\nsecond");
  EXPECT_EQ(form.cboSaveFolder.Text(), Root + "__");
}

TEST_F(NewSessionFormTest, ReopeningKeepsTheFolder) {
  testing::TempFolder run;
  state.Reopening = true;
  form.cboSaveFolder.SetText(run.Slash());
  form.cboMainUrl.SetText("http://reopened.example.com/");
  form.DoShow();
  EXPECT_EQ(form.cboSaveFolder.Text(), run.Slash());
  EXPECT_EQ(form.cboMainUrl.Text(), "http://reopened.example.com/");

  form.cboSaveFolder.SetText("/gone/away/");
  form.DoShow();
  EXPECT_EQ(form.cboSaveFolder.Text(), Root + "4242");
}

TEST_F(NewSessionFormTest, ShowingTakesASiteAddressFromTheClipboard) {
  form.optWebSiteOrDirs.SetChecked(true);
  services.SetClipboardText("HTTP://www.clip.example/page");
  ShowForNewRun();
  EXPECT_EQ(form.cboMainUrl.Text(), "HTTP://www.clip.example/page");
  EXPECT_EQ(form.cboSaveFolder.Text(), Root + "clip.example_page");
  EXPECT_EQ(form.PageControl1.ActivePage(), &form.TabSheet_General);

  services.SetClipboardText("http://two.example/\r\nhttp://three.example/");
  ShowForNewRun();
  EXPECT_EQ(form.cboMainUrl.Text(), "http://www.");
}

TEST_F(NewSessionFormTest, SearchRunIsForcedToFollowExternalSitesIntelligently) {
  form.optSearchDepth_ExternalURL.SetChecked(true);
  form.cboSpideringMode_ExternalSite.UserSelect(1);
  ShowForNewRun();
  form.memKeywords.SetText("shoes");
  ASSERT_FALSE(form.chkFollowExternalURL.Checked());
  form.btnOK.Click();
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::OK);
  EXPECT_TRUE(form.chkFollowExternalURL.Checked());
  EXPECT_TRUE(form.chkProcessFirstPageOnly_ExternalSite.Checked());
  EXPECT_TRUE(form.optProcessFirstPageOnly_ExternalSite.Checked());
  EXPECT_EQ(form.cboSpideringMode_ExternalSite.ItemIndex(), 0);
}

TEST_F(NewSessionFormTest, UrlOnlySearchIsNotForced) {
  ShowForNewRun();
  form.memKeywords.SetText("shoes");
  form.chkExtractEmail.SetChecked(false);
  form.chkSaveExternalURLList.SetChecked(true);
  form.btnOK.Click();
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::OK);
  EXPECT_FALSE(form.chkFollowExternalURL.Checked());
  EXPECT_FALSE(form.chkSpiderBaseURLOnly.Checked());
}

TEST_F(NewSessionFormTest, ConfirmingAddsTheSlashAndPromotesRecentEntries) {
  struct Case {
    const char* Typed;
    const char* Confirmed;
  };
  form.optWebSiteOrDirs.SetChecked(true);
  for (const Case& c : {Case{"http://example.com", "http://example.com/"},
                        Case{"http://example.com/shop", "http://example.com/shop/"},
                        Case{"http://example.com/a.html", "http://example.com/a.html"},
                        Case{"http://example.com/?q", "http://example.com/?q"},
                        Case{"http://example.com/", "http://example.com/"}}) {
    SCOPED_TRACE(c.Typed);
    form.cboMainUrl.SetText(c.Typed);
    form.cboSaveFolder.SetText("/chosen/by/user");
    form.btnOK.Click();
    EXPECT_EQ(form.cboMainUrl.Text(), c.Confirmed);
    EXPECT_EQ(form.cboSaveFolder.Text(), "/chosen/by/user");
    EXPECT_EQ(form.cboMainUrl.Items().front(), c.Confirmed);
    EXPECT_EQ(form.cboSaveFolder.Items().front(), "/chosen/by/user");
  }
  EXPECT_EQ(form.cboSaveFolder.Items().size(), 1u);
}

TEST_F(NewSessionFormTest, UserInformationOfTheStartAddressFillsOnlyAnEmptyLogIn) {
  form.optWebSiteOrDirs.SetChecked(true);
  form.cboMainUrl.SetText("http://me:p%40ss@example.com/");
  form.btnOK.Click();
  EXPECT_EQ(form.cboMainUrl.Text(), "http://example.com/");
  EXPECT_EQ(form.cboMainUrl.Items().front(), "http://example.com/");
  EXPECT_EQ(form.txtUserName.Text(), "me");
  EXPECT_EQ(form.txtPassword.Text(), "p@ss");

  form.cboMainUrl.SetText("http://other:secret@example.com/");
  form.btnOK.Click();
  EXPECT_EQ(form.cboMainUrl.Text(), "http://example.com/");
  EXPECT_EQ(form.txtUserName.Text(), "me");
  EXPECT_EQ(form.txtPassword.Text(), "p@ss");
}

TEST_F(NewSessionFormTest, SemicolonAndCommaInTheKeywordMemoAreRefused) {
  EXPECT_TRUE(form.memKeywordsKeyDown(U'a'));
  EXPECT_TRUE(services.Messages.empty());
  EXPECT_FALSE(form.memKeywordsKeyDown(U';'));
  EXPECT_FALSE(form.memKeywordsKeyDown(U','));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"逐行输入关键字", "逐行输入关键字"}));
}

TEST_F(NewSessionFormTest, PageCaptionMarkers) {
  ShowForNewRun();
  EXPECT_EQ(form.TabSheet_External.Caption(), "外部网站");
  EXPECT_EQ(form.TabSheet_Domain.Caption(), "域/URL 过滤");
  form.PageControl1.UserSelect(form.TabSheet_External.PageIndex());
  form.chkFollowExternalURL.SetChecked(true);
  form.memExcludeFilter.SetText("  \r\n");
  form.PageControl1.UserSelect(form.TabSheet_Domain.PageIndex());
  EXPECT_EQ(form.TabSheet_External.Caption(), "外部网站 *");
  EXPECT_EQ(form.TabSheet_Domain.Caption(), "域/URL 过滤");
  form.chkCheckFileDateTime.SetChecked(true);
  form.PageControl1.UserSelect(form.TabSheet_Other.PageIndex());
  EXPECT_EQ(form.TabSheet_Domain.Caption(), "域/URL 过滤 *");
}

TEST_F(NewSessionFormTest, SourceChoiceShowsItsInputs) {
  struct Case {
    ui::RadioButton* Source;
    bool Keywords, Site, File, SiteModes;
  };
  for (const Case& c : {Case{&form.optWebSiteOrDirs, false, true, false, true},
                        Case{&form.optURLsFromFile, false, false, true, true},
                        Case{&form.optSearchEngines, true, false, false, false}}) {
    SCOPED_TRACE(c.Source->Name());
    c.Source->SetChecked(true);
    EXPECT_EQ(form.memKeywords.Visible(), c.Keywords);
    EXPECT_EQ(form.btnSelectSearchEngines.Visible(), c.Keywords);
    EXPECT_EQ(form.cboMainUrl.Visible(), c.Site);
    EXPECT_EQ(form.lblMainUrl.Visible(), c.Site);
    EXPECT_EQ(form.txtURLFileName.Visible(), c.File);
    EXPECT_EQ(form.btnSelectURLFile.Visible(), c.File);
    EXPECT_EQ(form.btnURLGenerator.Visible(), c.File);
    EXPECT_EQ(form.optProcessMaxPageVisit.Enabled(), c.SiteModes);
    EXPECT_EQ(form.txtSearchDepth.Enabled(), c.SiteModes);
    EXPECT_FALSE(form.txtProcessMaxPageVisit.Enabled());
  }
  form.optWebSiteOrDirs.SetChecked(true);
  form.txtProcessMaxPageVisit.SetText("-5");
  form.optGeneralProcessFirstPageOnly.SetChecked(true);
  EXPECT_TRUE(form.txtProcessMaxPageVisit.Enabled());
  EXPECT_FALSE(form.txtSearchDepth.Enabled());
  EXPECT_FALSE(form.chkStayWithinFullUrl.Enabled());
  EXPECT_EQ(form.txtProcessMaxPageVisit.Text(), "1");
}

TEST_F(NewSessionFormTest, FollowExternalAndSpideringModeEnableTable) {
  // Columns: follow F, mode item, page-count choice P.
  struct Case {
    bool Follow;
    int Mode;
    bool PageCount;
    bool ModeList, RepeatList, BaseUrlOnly, IgnoreCase, DepthEdit, PageEdit, Radios;
  };
  const Case cases[] = {
      {false, 0, true, false, false, false, false, false, false, false},
      {false, 1, false, false, false, false, false, false, false, false},
      {true, 0, true, true, false, false, true, false, false, false},
      {true, 1, true, true, true, true, true, false, true, true},
      {true, 1, false, true, true, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Follow << c.Mode << c.PageCount);
    form.cboSpideringMode_ExternalSite.SetItemIndex(c.Mode);
    (c.PageCount ? form.optProcessFirstPageOnly_ExternalSite : form.optSearchDepth_ExternalURL)
        .SetChecked(true);
    form.chkFollowExternalURL.SetChecked(!c.Follow);
    form.chkFollowExternalURL.SetChecked(c.Follow);
    EXPECT_EQ(form.cboSpideringMode_ExternalSite.Enabled(), c.ModeList);
    EXPECT_EQ(form.lblSpideringMode_ExternalSite.Enabled(), c.ModeList);
    EXPECT_EQ(form.cboSpiderExternalURLLoop.Enabled(), c.RepeatList);
    EXPECT_EQ(form.chkSpiderBaseURLOnly.Enabled(), c.BaseUrlOnly);
    EXPECT_EQ(form.chkIgnoreCaseOfURLs.Enabled(), c.IgnoreCase);
    EXPECT_EQ(form.chkStopSiteOnFirstEMailFound.Enabled(), c.Follow);
    EXPECT_EQ(form.txtSearchDepth_ExternalURL.Enabled(), c.DepthEdit);
    EXPECT_EQ(form.chkStayWithinFullUrl_ExternalSite.Enabled(), c.DepthEdit);
    EXPECT_EQ(form.txtProcessMaxPageVisit_External.Enabled(), c.PageEdit);
    EXPECT_EQ(form.lblPages_External.Enabled(), c.PageEdit);
    EXPECT_EQ(form.optSearchDepth_ExternalURL.Enabled(), c.Radios);
  }
  // The mode list on its own: intelligent leaves only itself and the stop controls.
  form.cboSpideringMode_ExternalSite.UserSelect(0);
  EXPECT_FALSE(form.cboSpiderExternalURLLoop.Enabled());
  EXPECT_FALSE(form.txtSearchDepth_ExternalURL.Enabled());
  EXPECT_TRUE(form.chkStopSiteOnFirstEMailFound.Enabled());
  form.cboSpideringMode_ExternalSite.UserSelect(1);
  EXPECT_TRUE(form.cboSpiderExternalURLLoop.Enabled());
  EXPECT_TRUE(form.txtSearchDepth_ExternalURL.Enabled());
}

TEST_F(NewSessionFormTest, SmallerEnableRules) {
  form.chkStopSiteOnFirstEMailFound.SetChecked(true);
  EXPECT_TRUE(form.cboStopSiteOnFirstEmaiFound.Enabled());
  form.chkStopSiteOnFirstEMailFound.SetChecked(false);
  EXPECT_FALSE(form.cboStopSiteOnFirstEmaiFound.Enabled());

  form.cboSaveExternalURLListType.SetItemIndex(1);
  form.chkSaveExternalURLList.SetChecked(true);
  EXPECT_TRUE(form.cboSaveExternalURLListType.Enabled());
  EXPECT_EQ(form.cboSaveExternalURLListType.ItemIndex(), 0);
  form.cboSaveExternalURLListType.SetItemIndex(1);
  form.chkSpiderBaseURLOnly.SetChecked(true);
  EXPECT_EQ(form.cboSaveExternalURLListType.ItemIndex(), 0);

  form.chkStopBigBlackHoleSites.SetChecked(false);
  EXPECT_FALSE(form.txtPageReadCountOfStopBigBlackHoleSites.Enabled());
  form.chkRequestTimeOutPeriod.SetChecked(false);
  EXPECT_FALSE(form.txtRequestTimeOutPeriod.Enabled());
  EXPECT_FALSE(form.lblRequestTimeOutSeconds.Enabled());

  EXPECT_FALSE(form.txtProxyAddress.Enabled());
  form.DoShow();
  form.PageControl1.UserSelect(form.TabSheet_Connection.PageIndex());
  form.RProxyConnection.SetChecked(true);
  EXPECT_TRUE(form.txtProxyPassword.Enabled());
  EXPECT_TRUE(form.lblProxyPort.Enabled());
  EXPECT_EQ(form.FocusedControl(), &form.txtProxyAddress);

  EXPECT_FALSE(form.memContainingText.Enabled());
  form.chkFileMustContain.SetChecked(true);
  EXPECT_TRUE(form.RadioGroup_TextFilter_Condition.Enabled());
  form.chkCheckFileDateTime.SetChecked(true);
  EXPECT_TRUE(form.txtLastTime.Enabled());
}

TEST_F(NewSessionFormTest, SpamAndDomainButtons) {
  testing::TempFolder program;
  services.Folder = program.Slash();
  form.btnSpamList.Click();
  const auto& spam = form.memEmailExcludeFilter.Lines();
  ASSERT_EQ(spam.size(), 26u);
  EXPECT_EQ(spam[5], "abuse");
  EXPECT_EQ(spam.back(), "test");

  form.btnLoadDefaultDomains.Click();
  EXPECT_EQ(form.memDomainList.Lines(), DefaultDomainList());
  ASSERT_EQ(DefaultDomainList().size(), 255u);
  EXPECT_EQ(DefaultDomainList().front(), ".ad");
  EXPECT_EQ(DefaultDomainList()[243], ".zw");
  EXPECT_EQ(DefaultDomainList().back(), ".info");
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"默认域列表已添加!\r\r点击“保存”按钮保存更改。"});

  form.memDomainList.SetText(".com\r\n.net");
  form.btnSaveDomainList.Click();
  std::ifstream saved(program.Path / "DomainList.txt", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_EQ(bytes, ".com\r\n.net\r\n");
  EXPECT_EQ(services.Messages.back().Text, "当前域列表已被保存!");

  // A program folder that cannot take the file: an error, not the "saved" message.
  services.Folder = (program.Path / "missing" / "").string();
  services.Messages.clear();
  form.btnSaveDomainList.Click();
  ASSERT_EQ(services.Messages.size(), 1u);
  EXPECT_EQ(services.Messages[0].Kind, ui::MsgKind::Error);
}

TEST_F(NewSessionFormTest, FolderAndFileButtons) {
  testing::TempFolder chosen;
  const auto before = std::filesystem::current_path();
  services.ChosenFolder = chosen.Path.string();
  form.DoShow();
  form.btnBrowseFolder.Click();
  EXPECT_EQ(form.cboSaveFolder.Text(), chosen.Path.string());
  EXPECT_EQ(form.FocusedControl(), &form.cboSaveFolder);
  EXPECT_EQ(std::filesystem::current_path(), chosen.Path);
  std::filesystem::current_path(before);

  form.optURLsFromFile.SetChecked(true);
  services.ChosenFile = "/lists/urls.txt";
  form.cboSaveFolder.SetText("");
  form.btnSelectURLFile.Click();
  EXPECT_EQ(services.LastFileRequest.Title, "选择 URL 文件...");
  EXPECT_TRUE(services.LastFileRequest.MustExist);
  EXPECT_EQ(form.txtURLFileName.Text(), "/lists/urls.txt");
  EXPECT_EQ(form.cboSaveFolder.Text().rfind(Root, 0), 0u);
  EXPECT_EQ(form.FocusedControl(), &form.txtURLFileName);
}

// Numbers no run can do with keep the dialog open with a message: first the page that holds
// the edit, and on that page the focus. The least numbers themselves pass, and a number the
// run does not read (a time-out that is off, the depth in page-count mode) is not looked at.
TEST_F(NewSessionFormTest, NumbersNoRunCanDoWithAreRefusedOnTheirPage) {
  struct Case {
    std::pair<ui::Edit*, const char*> Text;
    const char* Message;  // nullptr: accepted
    ui::TabSheet* Page;
    ui::Edit* Focus;
  };
  ui::TabSheet* general = &form.TabSheet_General;
  ui::TabSheet* other = &form.TabSheet_Other;
  const char* threads = "并发线程数量必须至少为 1!";
  const char* timeOut = "超时时间必须至少为 1 秒!";
  for (const Case& c :
       {Case{{&form.txtMaximumThreads, "0"}, threads, other, &form.txtMaximumThreads},
        Case{{&form.txtMaximumThreads, "-4"}, threads, other, &form.txtMaximumThreads},
        Case{{&form.txtMaximumThreads, "1"}, nullptr, nullptr, nullptr},
        Case{{&form.txtRequestTimeOutPeriod, "0"}, timeOut, other, &form.txtRequestTimeOutPeriod},
        Case{{&form.txtRequestTimeOutPeriod, "1"}, nullptr, nullptr, nullptr},
        Case{{&form.txtSearchDepth, "-3"}, "搜集深度不能为负数!", general, &form.txtSearchDepth},
        Case{{&form.txtSearchDepth, "0"}, nullptr, nullptr, nullptr}}) {
    SCOPED_TRACE(c.Text.first->Name() + "=" + c.Text.second);
    ShowForNewRun();
    form.optWebSiteOrDirs.SetChecked(true);
    form.cboMainUrl.SetText("http://example.com/");
    form.txtMaximumThreads.SetText("20");
    form.txtRequestTimeOutPeriod.SetText("60");
    form.txtSearchDepth.SetText("0");
    c.Text.first->SetText(c.Text.second);
    services.Messages.clear();
    form.SetModalResult(ui::ModalResult::None);
    form.btnOK.Click();
    if (!c.Message) {
      EXPECT_EQ(form.GetModalResult(), ui::ModalResult::OK);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(form.GetModalResult(), ui::ModalResult::None);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(form.PageControl1.ActivePage(), c.Page);
    form.PageControl1.SetActivePage(c.Page);
    form.btnOK.Click();
    EXPECT_EQ(form.FocusedControl(), c.Focus);
  }

  // In page-count mode the page count is checked and the depth is not; with the time-out off,
  // its seconds are not read.
  ShowForNewRun();
  form.optWebSiteOrDirs.SetChecked(true);
  form.cboMainUrl.SetText("http://example.com/");
  form.txtSearchDepth.SetText("-3");
  form.optGeneralProcessFirstPageOnly.SetChecked(true);
  form.txtProcessMaxPageVisit.SetText("-1");
  form.chkRequestTimeOutPeriod.SetChecked(false);
  form.txtRequestTimeOutPeriod.SetText("0");
  services.Messages.clear();
  form.btnOK.Click();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"要处理的页面数量不能为负数!"});
  form.txtProcessMaxPageVisit.SetText("0");
  form.btnOK.Click();
  EXPECT_EQ(form.GetModalResult(), ui::ModalResult::OK);
}

TEST_F(NewSessionFormTest, TheThreadAndTimeOutSpinnersStartAtOne) {
  EXPECT_EQ(form.UpDown_MaximumThreads.Min(), 1);
  EXPECT_EQ(form.UpDown_RequestTimeOutPeriod.Min(), 1);
  EXPECT_EQ(form.UpDown_SearchDepth.Min(), 0);
  form.UpDown_MaximumThreads.SetPosition(0);
  EXPECT_EQ(form.txtMaximumThreads.Text(), "1");
}

}  // namespace
}  // namespace quarvel::settings
