#include <gtest/gtest.h>

#include <variant>

#include "analysis/email_extraction.h"
#include "analysis/page_analysis.h"
#include "analysis_fixture.h"

namespace quarvel::analysis::testing {
namespace {

class Emails : public AnalysisTest {
 protected:
  std::vector<std::string> FromText(const std::string& text) {
    TFindings found;
    ExtractEmails(settings, text, found);
    return Addresses(found);
  }
  std::vector<std::string> FromPage(const std::string& body) {
    findings = AnalysePage(Context(), caches, "http://www.example.com/c.htm", body, true);
    return Addresses(findings.Items);
  }
  TPageFindings findings;
};

TEST_F(Emails, TheTextScanAppliesTheShapeRules) {
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  // Several cases sit on either side of a limit. With 19 letters before it the first '.' is the
  // 20th character and passes; with 21 letters it is the 22nd and fails. Eight digits pass and
  // nine fail, six dots in the host pass and seven fail. Addresses keep the case they were written
  // in.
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
      // Both are found; the run keeps the first (its list ignores case).
      {"Ann@Example.com and ann@example.com", {"Ann@Example.com", "ann@example.com"}},
      {"\xe4\xbd\xa0hi@example.com\xe5\xa5\xbd", {"hi@example.com"}},
      {"@@@", {}},
      {"@", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FromText(c.text), c.found) << c.text;
}

TEST_F(Emails, TextScanSkipsPagesOverTheCap) {
  std::string text = "me@example.com ";
  // The padding brings the text to exactly the cap, which is still scanned; the one space added
  // below puts it over, and the whole page is skipped, not just its end.
  text.resize(MaxEmailScanLength, ' ');
  EXPECT_EQ(FromText(text).size(), 1u);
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
  for (const Case& c : cases) {
    TFindings found;
    MailtoStep(settings, c.value, found);
    EXPECT_EQ(Addresses(found), c.found) << c.value;
  }
  // A page analysed without addresses gives none from its links either.
  const TPageFindings none = AnalysePage(Context(), caches, "http://www.example.com/c.htm",
                                         "<a href=\"mailto:z@example.com\">", false);
  EXPECT_TRUE(Addresses(none.Items).empty());
  EXPECT_FALSE(none.TextScanned);
}

TEST_F(Emails, InALinkTheMailtoValueIsTakenAndTheTextScanSeesTheRest) {
  // The encoded value is refused by the mailto step but found again by the text scan.
  EXPECT_EQ(FromPage("<a href=\"mailto:sales&#64;example.com\">"),
            std::vector<std::string>{"sales@example.com"});
  // The text scan does not decode "%40", so it sees no '@' here and the address is reported once,
  // by the link, in lower case.
  EXPECT_EQ(FromPage("<a href=\"mailto:A%40Example.com\">"),
            std::vector<std::string>{"a@example.com"});
}

// The text is taken in pieces ending at ';', and the first piece that is not a number reference
// ends the decoding: "x" stops the third case before 99 is reached, and "abc&#64" stops the second
// at once. 353 gives 353 - 256 = 97, which is 'a'.
TEST(DecodeCharRefs, NumbersUntilTheFirstPieceThatIsNone) {
  EXPECT_EQ(DecodeCharRefs("&#97;&#64;&#98;&#46;&#116;&#101;&#115;&#116;"), "a@b.test");
  EXPECT_EQ(DecodeCharRefs("abc&#64;b.test"), "");
  EXPECT_EQ(DecodeCharRefs("&#97;&#98;x;&#99;"), "ab");
  EXPECT_EQ(DecodeCharRefs("&#353;"), "a");  // modulo 256
  EXPECT_EQ(DecodeCharRefs(""), "");
}

TEST_F(Emails, AMailtoAddressGivesThePageItsTitle) {
  const std::vector<std::string> found =
      FromPage("<title> Shop </title><a href=\"mailto:sales@example.com\">x</a> or\n"
               "info@example.com");
  // The link reports "sales" first, then the text scan finds it again inside the same tag, so
  // index 0 is the link's finding and index 2 the scan's "info".
  EXPECT_EQ(found, (std::vector<std::string>{"sales@example.com", "sales@example.com",
                                             "info@example.com"}));
  ASSERT_TRUE(std::holds_alternative<TAddress>(findings.Items[0]));
  EXPECT_TRUE(std::get<TAddress>(findings.Items[0]).FromMailto);
  EXPECT_FALSE(std::get<TAddress>(findings.Items[2]).FromMailto);
  EXPECT_EQ(findings.Title, "Shop");
  EXPECT_TRUE(findings.TextScanned);
}

TEST_F(Emails, TextAddressesHaveTheirPagesTitleAndPagesWithoutAddressesNone) {
  EXPECT_EQ(FromPage("<title>T</title>me@example.com"), std::vector<std::string>{"me@example.com"});
  EXPECT_EQ(findings.Title, "T");
  // The second page has a title but no address, so an empty title also shows that nothing is
  // carried over from the page before.
  EXPECT_EQ(FromPage("<title>T</title>nothing"), std::vector<std::string>{});
  EXPECT_EQ(findings.Title, "");
}

TEST_F(Emails, BothFiltersApplyToTheLowerCaseAddress) {
  settings.Filter_Data_Email_Exclude = {"spam"};
  settings.Filter_Data_Email_Include = {".com"};
  EXPECT_EQ(FromText("SPAM@example.com no@example.org ok@example.com"),
            std::vector<std::string>{"ok@example.com"});
}

}  // namespace
}  // namespace quarvel::analysis::testing
