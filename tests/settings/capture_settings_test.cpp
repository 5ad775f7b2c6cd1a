/*
 * Sets the controls of the new-session form as a user would and checks the settings that come out.
 * The form's state leaves by two ways: CaptureSettings builds the values a run works with, and
 * SaveStoredSettings writes the values kept for the next start. The two may differ, as a run's
 * value can be capped or left out while the edit's own is stored. Capturing can also change the
 * form, because some unusable texts are replaced in their edits, so checks on an edit come after
 * the capture. The last test covers the strict number parsing by itself.
 */
#include "settings/capture_settings.h"

#include <gtest/gtest.h>

#include "base/registry.h"
#include "recording_services.h"
#include "settings/capture_text.h"
#include "settings/new_session_form.h"
#include "settings/stored_settings.h"

namespace quarvel::settings {
namespace {

class CaptureTest : public ::testing::Test {
 protected:
  ExtractionSettings Capture() { return CaptureSettings(form); }
  // Saves the whole form on each call before reading one value back, so the result reflects the
  // controls as they are at that moment.
  std::int32_t StoredInteger(const char* name) {
    SaveStoredSettings(form, services.Settings());
    return base::RegReadInteger(services.Settings(), base::SettingsKey, name);
  }

  // The form is built from the services and the state, so both stand before it: members are made
  // in this order and destroyed in reverse.
  testing::RecordingServices services;
  state::CrawlState state;
  TNewSessionForm form{services, state, "/data/"};
};

// The cap of 25 applies to the run only: "30" is captured as 25 but stored as 30. Text that is no
// whole number gives 10 both ways, and " 7" counts as such because of its leading space, while
// "+7" is accepted.
TEST_F(CaptureTest, ThreadCountIsCappedAndFallsBackToTen) {
  struct Case {
    const char* Text;
    int Captured;
    int Stored;
  };
  for (const Case& c : {Case{"30", 25, 30}, Case{"abc", 10, 10}, Case{"20", 20, 20},
                        Case{"", 10, 10}, Case{"+7", 7, 7}, Case{" 7", 10, 10}}) {
    SCOPED_TRACE(c.Text);
    form.txtMaximumThreads.SetText(c.Text);
    EXPECT_EQ(Capture().MaxThreads, c.Captured);
    EXPECT_EQ(StoredInteger("MaxThreads"), c.Stored);
  }
}

TEST_F(CaptureTest, EmptyTimeOutIsCapturedAndStoredAs300) {
  form.txtRequestTimeOutPeriod.SetText("");
  EXPECT_EQ(Capture().RequestTimeOut, 300);
  EXPECT_EQ(StoredInteger("RequestTimeOut"), 300);
}

// Covers the start site limited by pages instead of depth. A typed "1" means one page only, with
// no page limit and the depth still read. "7" sets the limit to 7 and the depth to 0. "x" becomes
// 1 but is not the same as a typed "1": the limit is 1 and the depth 0.
TEST_F(CaptureTest, PageCountModeOfTheStartSite) {
  struct Case {
    const char* Text;
    bool OnePage;
    int MaxPages;
    int Depth;
    const char* EditAfter;
  };
  form.optWebSiteOrDirs.SetChecked(true);
  form.optGeneralProcessFirstPageOnly.SetChecked(true);
  ASSERT_TRUE(form.chkGeneralProcessFirstPageOnly.Checked());
  for (const Case& c : {Case{"1", true, 0, 3, "1"}, Case{"7", false, 7, 0, "7"},
                        Case{"x", true, 1, 0, "1"}}) {
    SCOPED_TRACE(c.Text);
    // The depth edit holds 3 in every row, so a captured depth of 0 comes from the page mode and
    // not from the edit.
    form.txtSearchDepth.SetText("3");
    form.txtProcessMaxPageVisit.SetText(c.Text);
    const ExtractionSettings s = Capture();
    EXPECT_EQ(s.ProcessOnlyFirstHTMLPage, c.OnePage);
    EXPECT_EQ(s.ProcessMaxPageVisit, c.MaxPages);
    EXPECT_EQ(s.Depth, c.Depth);
    EXPECT_EQ(form.txtProcessMaxPageVisit.Text(), c.EditAfter);
  }
}

// The page option is not chosen here, so the 9 in its edit has no effect and the limit stays 0.
TEST_F(CaptureTest, DepthChoiceIgnoresThePageCount) {
  form.optWebSiteOrDirs.SetChecked(true);
  form.txtSearchDepth.SetText("4");
  form.txtProcessMaxPageVisit.SetText("9");
  const ExtractionSettings s = Capture();
  EXPECT_FALSE(s.ProcessOnlyFirstHTMLPage);
  EXPECT_EQ(s.ProcessMaxPageVisit, 0);
  EXPECT_EQ(s.Depth, 4);
}

// External sites have their own pair of choices. By pages, "x" falls back to 1 and is written back
// to the edit, yet the depth of 3 is still captured, unlike for the start site.
TEST_F(CaptureTest, ExternalPageCountAndDepthFallBackToOne) {
  form.chkFollowExternalURL.SetChecked(true);
  form.txtProcessMaxPageVisit_External.SetText("x");
  form.txtSearchDepth_ExternalURL.SetText("3");
  ExtractionSettings s = Capture();
  EXPECT_EQ(s.ExternalURL_Depth, 3);
  EXPECT_TRUE(s.ExternalURL_ProcessOnlyFirstHTMLPage);
  EXPECT_EQ(s.ExternalURL_ProcessMaxPageVisit, 1);
  EXPECT_EQ(form.txtProcessMaxPageVisit_External.Text(), "1");

  // Choosing depth turns the one-page flag off, and the unusable "deep" falls back to 1.
  form.optSearchDepth_ExternalURL.SetChecked(true);
  form.txtSearchDepth_ExternalURL.SetText("deep");
  s = Capture();
  EXPECT_FALSE(s.ExternalURL_ProcessOnlyFirstHTMLPage);
  EXPECT_EQ(s.ExternalURL_Depth, 1);
}

// With a direct connection the typed proxy values stay out of the run, which gets empty texts and
// port "80". Storing keeps them, so they are not lost while the proxy is off.
TEST_F(CaptureTest, ProxyFieldsAreTakenOnlyWithTheProxyChosen) {
  form.txtProxyAddress.SetText("proxy.local");
  form.txtProxyPort.SetText("3128");
  form.txtProxyUserName.SetText("me");
  form.txtProxyPassword.SetText("secret");
  ASSERT_TRUE(form.RDirectConnection.Checked());
  ExtractionSettings s = Capture();
  EXPECT_FALSE(s.ConnectViaProxy);
  EXPECT_EQ(s.ProxyAddress, "");
  EXPECT_EQ(s.ProxyPort, "80");
  EXPECT_EQ(s.ProxyUserName, "");
  EXPECT_EQ(s.ProxyPassword, "");
  // The edits' texts are stored all the same.
  SaveStoredSettings(form, services.Settings());
  EXPECT_EQ(base::RegReadString(services.Settings(), base::SettingsKey, "ProxyAddress"),
            "proxy.local");
  EXPECT_EQ(base::RegReadString(services.Settings(), base::SettingsKey, "ProxyPort"),
            "3128");

  form.RProxyConnection.SetChecked(true);
  s = Capture();
  EXPECT_TRUE(s.ConnectViaProxy);
  EXPECT_EQ(s.ProxyAddress, "proxy.local");
  EXPECT_EQ(s.ProxyPort, "3128");
  EXPECT_EQ(s.ProxyUserName, "me");
  EXPECT_EQ(s.ProxyPassword, "secret");
}

// Trimming treats the text as one piece: blanks and line ends go at its two ends, while the empty
// line in the middle stays as an empty entry. The Ä keeps its case, as only A to Z are lowered.
TEST_F(CaptureTest, TextListsAreTrimmedAsAWholeAndLoweredOnlyAtoZ) {
  form.memIncludeFilter.SetText("  \r\n Shop\r\n\r\nKAUF 中文ÄB \r\n\r\n");
  form.memEmailExcludeFilter.SetText("");
  const ExtractionSettings s = Capture();
  EXPECT_EQ(s.Filter_URL_Include,
            (std::vector<std::string>{"shop", "", "kauf 中文Äb"}));
  // An empty text gives a list without entries, not a list with one empty line.
  EXPECT_TRUE(s.Filter_Data_Email_Exclude.empty());
}

// The tick alone does not switch the filter on: a text of blanks and line ends leaves it off.
TEST_F(CaptureTest, PageTextFilterNeedsALine) {
  form.chkFileMustContain.SetChecked(true);
  form.memContainingText.SetText(" \r\n ");
  EXPECT_FALSE(Capture().Filter_Text_ON);
  form.memContainingText.SetText("Price");
  form.RadioGroup_TextFilter_Condition.SetItemIndex(1);
  const ExtractionSettings s = Capture();
  EXPECT_TRUE(s.Filter_Text_ON);
  EXPECT_EQ(s.Filter_Text_Mode, 1);
}

// Items are joined by commas. One that holds a blank, a quote or a comma is put in quotes, with
// inner quotes doubled, so q"uote.net becomes "q""uote.net".
TEST_F(CaptureTest, DoNotExtractSitesBecomeCommaText) {
  form.mem_DonotExtractSites.SetText("example.com\r\nbad site.org\r\nq\"uote.net\r\na,b.com");
  EXPECT_EQ(Capture().Filter_mem_DonotExtractSites,
            "example.com,\"bad site.org\",\"q\"\"uote.net\",\"a,b.com\"");
}

// The replacement also shows in the edit, so the user sees the number that the run will use.
TEST_F(CaptureTest, BigSitePageCountFallsBackTo5000InTheEditToo) {
  form.txtPageReadCountOfStopBigBlackHoleSites.SetText("many");
  EXPECT_EQ(Capture().PageReadCountOfStopBigBlackHoleSites, 5000);
  EXPECT_EQ(form.txtPageReadCountOfStopBigBlackHoleSites.Text(), "5000");
}

// Checks how choices and lists turn into flags: two domain lines give a count of 2 and switch the
// domain check on, and an empty agent stays empty.
TEST_F(CaptureTest, TheRunsOwnFormsOfTheSettings) {
  form.txtBinaryFilesExtList.SetText("*.ZIP;*.Exe;");
  form.chkSpiderBaseURLOnly.SetChecked(true);
  form.chkSaveExternalURLList.SetChecked(true);
  form.cboSaveExternalURLListType.SetItemIndex(1);
  form.optSaveEMailsLineByLine.SetChecked(true);
  form.memDomainList.SetText(".com\r\n.net");
  form.cboAgent.SetText("");
  ExtractionSettings s = Capture();
  // Base URLs only count while external sites are followed.
  EXPECT_FALSE(s.ExternalURL_GetBaseURLOnly);
  EXPECT_EQ(s.BinaryFilesExtList, "*.zip;*.exe;");
  EXPECT_TRUE(s.ExtractExternalURL);
  EXPECT_FALSE(s.ExtractExternalURL_BaseURL);
  EXPECT_FALSE(s.SaveDataInCSV);
  EXPECT_TRUE(s.ExtractEmail);
  EXPECT_EQ(s.DomainList.Count(), 2u);
  EXPECT_TRUE(s.DomainCheck);
  EXPECT_FALSE(s.InteliSpidering);
  EXPECT_EQ(s.Agent, "");

  // Only now does the base-URL tick set earlier take effect, since it depends on external sites
  // being followed.
  form.chkFollowExternalURL.SetChecked(true);
  form.cboStopSiteOnFirstEmaiFound.SetItemIndex(1);
  form.cboSpiderExternalURLLoop.SetItemIndex(1);
  s = Capture();
  EXPECT_TRUE(s.ExternalURL_GetBaseURLOnly);
  EXPECT_TRUE(s.FollowExternalURL);
  EXPECT_TRUE(s.SpiderExternalURLUnlimited);
  EXPECT_FALSE(s.ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow);
}

// The whole text must be a number with at most one sign. Blanks are not trimmed, and a value too
// large such as 99999999999 gives no result instead of a wrapped one.
TEST(WholeNumber, ConvertsSignedDecimalsOnly) {
  EXPECT_EQ(WholeNumber("-12"), -12);
  EXPECT_EQ(WholeNumber("+3"), 3);
  for (const char* bad : {"", "+", "-", "+-3", "3 ", "0x10", "1.5", "99999999999"}) {
    EXPECT_FALSE(WholeNumber(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace quarvel::settings
