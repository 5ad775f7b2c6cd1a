#include <gtest/gtest.h>

#include "analysis/email_extraction.h"
#include "analysis/page_analysis.h"
#include "analysis_fixture.h"

namespace quarvel::analysis::testing {
namespace {

class Emails : public AnalysisTest {
 protected:
  std::vector<std::string> FromText(const std::string& text) {
    ExtractEmails(ctx, "http://www.example.com/c.htm", "", text);
    return state.DownloadSession.PendingEmails.ToVector();
  }
  std::vector<std::string> FromPage(const std::string& body) {
    std::string result;
    AnalysePage(ctx, "http://www.example.com/c.htm", WritePage(body), result);
    return state.DownloadSession.PendingEmails.ToVector();
  }
};

TEST_F(Emails, TheTextScanAppliesTheShapeRules) {
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"Contact: john.smith@example.com.", {"john.smith@example.com"}},
      {"abc@xy", {}},
      {"a@example.com", {}},
      {"12345@example.com", {}},
      {"_info@example.com", {"_info@example.com"}},
      {"info@pop.example.com", {}},
      {"MAILER-DAEMON@example.com", {}},
      {"abcdefghijklmnopqrstuvwxyz@example.com", {}},
      {"abcdefghijklmnopqrstu.x@example.com", {}},  // first '.' past position 20
      {"abcdefghijklmnopqrs.x@example.com", {"abcdefghijklmnopqrs.x@example.com"}},
      {"ab123456789@example.com", {}},  // nine digits
      {"ab12345678@example.com", {"ab12345678@example.com"}},
      {"ab@a.b.c.d.e.f.com", {"ab@a.b.c.d.e.f.com"}},  // six dots
      {"ab@a.b.c.d.e.f.g.com", {}},
      {"ab@example", {}},          // no dot
      {"sales&#64;example.com", {"sales@example.com"}},
      {"SALES&#64;EXAMPLE.COM", {"SALES@EXAMPLE.COM"}},
      {"x{y@example.com", {"x{y@example.com"}},
      {"xx|yy@example.com", {"yy@example.com"}},
      {"<b>Mail</b>:me@example.com<br>", {"me@example.com"}},
      {"ab.x@cd.ef@example.com", {"ab.x@cd.ef", "cd.ef@example.com"}},  // overlapping
      {"Ann@Example.com and ann@example.com", {"Ann@Example.com"}},  // duplicates ignore case
      {"\xe4\xbd\xa0hi@example.com\xe5\xa5\xbd", {"hi@example.com"}},
      {"@@@", {}},
      {"@", {}},
  };
  for (const Case& c : cases) {
    state.DownloadSession.PendingEmails.Clear();
    EXPECT_EQ(FromText(c.text), c.found) << c.text;
  }
}

TEST_F(Emails, TextScanSkipsPagesOverTheCap) {
  std::string text = "me@example.com ";
  text.resize(MaxEmailScanLength, ' ');
  EXPECT_EQ(FromText(text).size(), 1u);
  state.DownloadSession.PendingEmails.Clear();
  text += ' ';
  EXPECT_TRUE(FromText(text).empty());
}

TEST_F(Emails, TheMailtoStepDecodesAndCutsButSkipsTheShapeRules) {
  struct Case {
    const char* value;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"mailto:Info@Example.com?subject=Hi", {"info@example.com"}},
      {"mailto:a%40example.com", {"a@example.com"}},
      {"mailto:12@x", {"12@x"}},
      {"mailto:&#97;&#64;&#98;&#46;&#116;&#101;&#115;&#116;", {"a@b.test"}},
      {"mailto:sales&#64;example.com", {}},  // decodes to nothing
      {"mailto:a;b@example.com", {}},
      {"mailto:a#b@example.com", {}},
      {"mailto:@example.com", {}},
      {"MAILTO::x@example.com", {"x@example.com"}},
      {"mailto:'y@example.com", {"y@example.com"}},
      {"mailto:", {}},
      {"x@example.com", {}},  // not a mailto: value
  };
  const std::string text;
  for (const Case& c : cases) {
    state.DownloadSession.PendingEmails.Clear();
    TEmailPage page{"http://www.example.com/c.htm", text, {}};
    MailtoStep(ctx, page, c.value);
    EXPECT_EQ(state.DownloadSession.PendingEmails.ToVector(), c.found) << c.value;
  }
  state.DownloadSession.PendingEmails.Clear();
  state.DownloadSession.ExtractEmail = false;
  TEmailPage page{"http://www.example.com/c.htm", text, {}};
  MailtoStep(ctx, page, "mailto:z@example.com");
  EXPECT_TRUE(state.DownloadSession.PendingEmails.Empty());
}

TEST_F(Emails, InALinkTheMailtoValueIsTakenAndTheTextScanSeesTheRest) {
  // The encoded value is refused by the mailto step but found again by the text scan.
  EXPECT_EQ(FromPage("<a href=\"mailto:sales&#64;example.com\">"),
            std::vector<std::string>{"sales@example.com"});
  state.DownloadSession.PendingEmails.Clear();
  EXPECT_EQ(FromPage("<a href=\"mailto:A%40Example.com\">"),
            std::vector<std::string>{"a@example.com"});
}

TEST(DecodeCharRefs, NumbersUntilTheFirstPieceThatIsNone) {
  EXPECT_EQ(DecodeCharRefs("&#97;&#64;&#98;&#46;&#116;&#101;&#115;&#116;"), "a@b.test");
  EXPECT_EQ(DecodeCharRefs("abc&#64;b.test"), "");
  EXPECT_EQ(DecodeCharRefs("&#97;&#98;x;&#99;"), "ab");
  EXPECT_EQ(DecodeCharRefs("&#353;"), "a");  // modulo 256
  EXPECT_EQ(DecodeCharRefs(""), "");
}

TEST_F(Emails, AnAcceptedAddressIsCountedLoggedAndShown) {
  state.SaveDataInCSV = true;
  sink.Memo2.assign(101, "old");
  FromPage("<title> Shop </title><a href=\"mailto:sales@example.com\">x</a> or\n"
           "info@example.com");
  EXPECT_EQ(state.EmailCount, 2);
  EXPECT_EQ(sink.Counters, std::vector<TShownCounter>(2, TShownCounter::EmailCount));
  EXPECT_EQ(sink.Memo2, (std::vector<std::string>{"Email: sales@example.com",
                                                  "Email: info@example.com"}));
  // The mailto address works out the title; the text scan then gets it too.
  EXPECT_EQ(sink.Rows, (std::vector<TEmailRow>{
                           {"sales@example.com", "http://www.example.com/c.htm", "Shop"},
                           {"info@example.com", "http://www.example.com/c.htm", "Shop"}}));
  EXPECT_EQ(state.DownloadSession.PendingEmailSources.Count(), 2u);
}

TEST_F(Emails, TextAddressesAloneHaveNoTitleAndNoRowWhenTheListIsHidden) {
  FromPage("<title>T</title>me@example.com");
  ASSERT_EQ(sink.Rows.size(), 1u);
  EXPECT_EQ(sink.Rows[0].Title, "");
  sink.DisplayInList = false;
  FromText("you@example.com");
  EXPECT_EQ(sink.Rows.size(), 1u);
  EXPECT_EQ(state.DownloadSession.PendingEmails.Count(), 2u);
}

TEST_F(Emails, BothFiltersApplyToTheLowerCaseAddress) {
  state.DownloadSession.Filter_Data_Email_Exclude.Add("spam");
  state.DownloadSession.Filter_Data_Email_Include.Add(".com");
  EXPECT_EQ(FromText("SPAM@example.com no@example.org ok@example.com"),
            std::vector<std::string>{"ok@example.com"});
}

TEST_F(Emails, OverTheDisplayLimit) {
  state.EmailCount = 25000;
  sink.AutoSave = true;
  FromText("one@example.com");
  EXPECT_TRUE(sink.Rows.empty());
  EXPECT_TRUE(sink.Warnings.empty());
  EXPECT_FALSE(state.StopAllRequested);
  EXPECT_EQ(state.DownloadSession.PendingEmails.Count(), 1u) << "still kept for EMail.txt";

  sink.AutoSave = false;
  FromText("two@example.com");
  ASSERT_EQ(sink.Warnings.size(), 1u);
  EXPECT_EQ(sink.Warnings[0],
            "警告!|!!!---数据显示超出范围---!!!\r\r!!!---自动保存选项已关闭---!!!\r\r"
            "提取操作将会被自动停止!\r\r如果要避免出现这种情况，那么你必须在“查看”菜单中选中“自动保存”选项");
  EXPECT_TRUE(state.StopAllRequested);
}

TEST_F(Emails, TheFirstAddressRuleLeavesTheSite) {
  struct Case {
    bool onStart, fromFile, onePage, stopNow, stopInProgress;
    int stopNowCalls;
    bool stopRequested;
  };
  const Case cases[] = {
      {true, false, false, false, false, 0, false},  // still on the start site
      {true, true, false, false, false, 0, true},    // a URL-file run
      {false, false, false, false, false, 0, true},  // an external site, after the downloads
      {false, false, true, false, false, 0, false},  // one page per site: nothing to leave
      {false, false, false, true, false, 1, false},  // stop at once
      {false, false, false, true, true, 0, true},    // a stop is already under way
  };
  for (const Case& c : cases) {
    state.DownloadSession.PendingEmails.Clear();
    state.ExternalURL_StopSiteOnFirstEMailFound = true;
    state.OnStartSource = c.onStart;
    state.FromURLFile = c.fromFile;
    state.ProcessOnlyFirstHTMLPage = c.onePage;
    state.ExternalURL_StopSiteOnFirstEMailFound_ModeStopSessionNow = c.stopNow;
    state.SiteStopInProgress = c.stopInProgress;
    state.StopSiteRequested = false;
    sink.StopSiteNowCalls = 0;
    FromText("me@example.com");
    EXPECT_EQ(sink.StopSiteNowCalls, c.stopNowCalls);
    EXPECT_EQ(state.StopSiteRequested, c.stopRequested);
  }
}

}  // namespace
}  // namespace quarvel::analysis::testing
