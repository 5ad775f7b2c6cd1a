#include "settings/extraction_log.h"

#include <gtest/gtest.h>

#include "recording_services.h"
#include "settings/new_session_form.h"

namespace quarvel::settings {
namespace {

using Lines = std::vector<std::string>;

class ExtractionLogTest : public ::testing::Test {
 protected:
  ExtractionLogTest() {
    state::ExtractionSettings run;
    run.SaveDataInCSV = true;
    run.Depth = 3;
    run.StayWithinFullURL = true;
    run.ExtractExternalURL_BaseURL = true;
    state.Settings = std::make_shared<const state::ExtractionSettings>(run);
    state.DownloadSession.MainURL = "http://www.shop.test/catalogue/";
    state.DownloadSession.SaveInFolder = "/data/shop/";
    state.OnStartSource = true;
  }
  // A dialog set up as a user might have left it.
  void SetUpDialog(TNewSessionForm& f) {
    f.chkSaveExternalURLList.SetChecked(true);
    f.chkFollowExternalURL.SetChecked(true);
    f.cboSpiderExternalURLLoop.SetItemIndex(1);
    f.txtSearchDepth_ExternalURL.SetText("2");
    f.chkStayWithinFullUrl_ExternalSite.SetChecked(true);
    f.optSearchDepth_ExternalURL.SetChecked(true);
    f.txtProcessMaxPageVisit_External.SetText("7");
    f.cboSpideringMode_ExternalSite.SetItemIndex(1);
    f.chkSpiderBaseURLOnly.SetChecked(true);
    f.chkStopSiteOnFirstEMailFound.SetChecked(true);
    f.cboStopSiteOnFirstEmaiFound.SetItemIndex(1);
    f.memIncludeFilter.SetText("shop\r\nsale");
    f.chkFileMustContain.SetChecked(true);
    f.RadioGroup_TextFilter_Condition.SetItemIndex(1);
    f.memContainingText.SetText("price, list");
    f.memEmailExcludeFilter.SetText("abuse");
    f.memKeywords.SetText("price low\r\ncheap");
    f.CountryChoice().SelectCountry(3);
  }

  testing::RecordingServices services;
  state::CrawlState state;
  TNewSessionForm form{services, state, "/data/"};
};

TEST_F(ExtractionLogTest, TheLogHoldsItsThirtyFiveLinesInOrder) {
  SetUpDialog(form);
  EXPECT_EQ(ExtractionLogLines(CaptureLoggedDialog(form), state, "/data/shop/Extraction_log/"),
            (Lines{"/data/shop/Extraction_log/AllURLList.txt",
                   "/data/shop/Extraction_log/URLsNotDownloaded.txt",
                   "/data/shop/Extraction_log/ExternalSiteList.txt",
                   "[MainURL]=http://www.shop.test/catalogue/",
                   "[SaveInFolder]=/data/shop/",
                   "[SaveDataInCSV]=TRUE",
                   "[Depth]=3",
                   "[StayWithinFullURL]=TRUE",
                   "[ProcessOnlyFirstHTMLPage]=FALSE",
                   "[ProcessMaxPageVisit]=1",
                   "[ExtractEmail]=TRUE",
                   "[ExtractExternalURL]=TRUE",
                   "[ExtractExternalURL_BaseURL]=TRUE",
                   "[FollowExternalURL]=TRUE",
                   "[SpiderExternalURLUnlimited]=TRUE",
                   "[ExternalURL_Depth]=2",
                   "[ExternalURL_StayWithinFullURL]=TRUE",
                   "[ExternalURL_ProcessOnlyFirstHTMLPage]=FALSE",
                   "[ExternalURL_ProcessMaxPageVisit]=7",
                   "[ExternalURL_SpideringMode]=1",
                   "[ExternalURL_GetBaseURLOnly]=TRUE",
                   "[ExternalURL_IgnoreCaseOfURLs]=FALSE",
                   "[ExternalURL_SpiderUnlimited]=TRUE",
                   "[ExternalURL_StopSiteOnFirstEMailFound]=TRUE",
                   "[ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow]=FALSE",
                   "[Filter_URL_Include]=shop,sale",
                   "[Filter_URL_Exclude]=",
                   "[Filter_Text_ON]=TRUE",
                   "[Filter_Text_Mode]=1",
                   "[Filter_Text]=\"price, list\"",
                   "[Filter_Data_Email_Include]=",
                   "[Filter_Data_Email_Exclude]=abuse",
                   "[Search_Keyword]=\"price low\",cheap",
                   "[Search_CountryIndex]=3",
                   "[InteliSpidering]=FALSE"}));
  // After the move to the external sites the run no longer follows them from its start.
  state.OnStartSource = false;
  EXPECT_EQ(ExtractionLogLines(CaptureLoggedDialog(form), state, "/x/")[13],
            "[FollowExternalURL]=FALSE");
}

// What a log put into a dialog is what the same run writes again from it.
TEST_F(ExtractionLogTest, ADialogFilledFromALogWritesTheSameLog) {
  SetUpDialog(form);
  const Lines lines =
      ExtractionLogLines(CaptureLoggedDialog(form), state, "/data/shop/Extraction_log/");
  TNewSessionForm reopened(services, state, "/data/");
  state.Reopening = true;  // as while a run is reopened: the dialog derives no folder
  const TResumeValues resume = ApplyExtractionLog(reopened, lines);

  EXPECT_EQ(
      ExtractionLogLines(CaptureLoggedDialog(reopened), state, "/data/shop/Extraction_log/"),
      lines);
  EXPECT_EQ(reopened.cboSaveFolder.Text(), "/data/shop/");
  EXPECT_TRUE(reopened.optSaveEMailsCSV.Checked());
  EXPECT_EQ(reopened.memKeywords.Lines(), (Lines{"price low", "cheap"}));
  EXPECT_EQ(reopened.cboSaveExternalURLListType.ItemIndex(), 0);
  EXPECT_EQ(resume.Depth, 3);
  EXPECT_TRUE(resume.StayWithinFullURL);
  EXPECT_FALSE(resume.ProcessOnlyFirstHTMLPage);
  EXPECT_FALSE(resume.InteliSpidering);
}

TEST_F(ExtractionLogTest, LinesThatAreMissingOrDoNotReadLeaveTheirControls) {
  struct Case {
    Lines lines;
    std::string depthText;
    int resumeDepth;
    bool resumeOnePage;
  };
  const Lines head{"a", "b", "c", "[MainURL]=http://x.test/", "[SaveInFolder]=/f/"};
  const auto with = [&](Lines more) {
    Lines lines = head;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  for (const Case& c : {
           Case{head, "0", 0, true},  // the defaults: depth 0, one page
           Case{with({"[SaveDataInCSV]=FALSE", "[Depth]=x"}), "0", 0, true},
           Case{with({"[SaveDataInCSV]=FALSE", "[Depth]=-5"}), "0", 0, true},
           Case{with({"[SaveDataInCSV]=FALSE", "[Depth]=150"}), "100", 100, true},
           Case{with({"[SaveDataInCSV]=FALSE", "[Depth]=4", "[StayWithinFullURL]=FALSE",
                      "[ProcessOnlyFirstHTMLPage]=TRUE", "[ProcessMaxPageVisit]=1"}),
                "4", 4, true},
           // A page limit above one page goes on as that limit, not as one page a site.
           Case{with({"[SaveDataInCSV]=FALSE", "[Depth]=0", "[StayWithinFullURL]=FALSE",
                      "[ProcessOnlyFirstHTMLPage]=TRUE", "[ProcessMaxPageVisit]=50"}),
                "0", 0, false},
       }) {
    TNewSessionForm f(services, state, "/data/");
    f.txtSearchDepth.SetText("9");
    f.txtProcessMaxPageVisit.SetText("1");
    const TResumeValues resume = ApplyExtractionLog(f, c.lines);
    SCOPED_TRACE(c.lines.back());
    EXPECT_EQ(f.txtSearchDepth.Text(), c.lines.size() > 6 ? c.depthText : "9");
    EXPECT_EQ(resume.Depth, c.resumeDepth);
    EXPECT_EQ(resume.ProcessOnlyFirstHTMLPage, c.resumeOnePage);
    EXPECT_EQ(f.cboSaveFolder.Text(), "/f/");
    EXPECT_TRUE(f.optSaveEMailsLineByLine.Checked() || c.lines.size() == 5);
  }
  // A line without its key is not read.
  TNewSessionForm f(services, state, "/data/");
  ApplyExtractionLog(f, {"a", "b", "c", "d", "SaveInFolder=/wrong/"});
  EXPECT_NE(f.cboSaveFolder.Text(), "/wrong/");
}

TEST_F(ExtractionLogTest, TheReopenModeLocksTheSourceAndFolderAndGivesThemBack) {
  form.optWebSiteOrDirs.SetChecked(true);
  form.memKeywords.SetText("old keyword");
  EnterReopenMode(form);
  ShowReopenCaption(form);
  EXPECT_TRUE(form.optSearchEngines.Checked());
  EXPECT_TRUE(form.memKeywords.Lines().empty());
  EXPECT_EQ(form.Caption(), "重新打开搜集 - 设置/确认设置");
  for (ui::Component* locked :
       std::initializer_list<ui::Component*>{&form.memKeywords, &form.lblKeywords,
                                             &form.lblSaveFolder, &form.cboSaveFolder,
                                             &form.btnBrowseFolder, &form.optSearchEngines,
                                             &form.optWebSiteOrDirs, &form.optURLsFromFile,
                                             &form.btnSelectSearchEngines}) {
    EXPECT_FALSE(locked->Enabled()) << locked->Name();
  }
  LeaveReopenMode(form);
  EXPECT_EQ(form.Caption(), "新建搜集设置");
  EXPECT_TRUE(form.optSearchEngines.Checked());
  EXPECT_TRUE(form.memKeywords.Enabled());
  EXPECT_TRUE(form.cboSaveFolder.Enabled());
  EXPECT_TRUE(form.optWebSiteOrDirs.Enabled());
}

}  // namespace
}  // namespace quarvel::settings
