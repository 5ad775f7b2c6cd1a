#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/char_refs.h"
#include "analysis/cloudflare_email.h"
#include "analysis/email_extraction.h"
#include "analysis/junk_addresses.h"
#include "analysis/page_analysis.h"
#include "analysis_fixture.h"

namespace quarvel::analysis::testing {
namespace {

class FullDecoding : public AnalysisTest {
 protected:
  FullDecoding() {
    settings.FullDecoding = true;
    settings.RefuseJunkAddresses = true;
  }
  // The addresses the run accepts from the page: a "mailto:" address is also in the page text,
  // and the run keeps only its first finding.
  std::vector<std::string> FromPage(const std::string& body) {
    std::vector<std::string> accepted;
    for (std::string& address : Addresses(
             AnalysePage(Context(), caches, "http://www.example.com/c.htm", body, true).Items)) {
      if (std::find(accepted.begin(), accepted.end(), address) == accepted.end()) {
        accepted.push_back(std::move(address));
      }
    }
    return accepted;
  }
};

// Each way of writing an address, once; the page must give each address exactly once.
constexpr const char* ObfuscatedPage =
    "<html><head><title>Contacts</title></head><body>\n"
    "<p>decimal: dec&#64;example.com, padded: pad&#0064;example&#046;com</p>\n"
    "<p>hexadecimal: hex&#x40;example&#x2E;com, named: named&commat;example&period;com</p>\n"
    "<a href=\"mailto:linux-media&#37;&#52;&#48;vger&#46;kernel&#46;org\">list</a>\n"
    "<a href=\"&#109;&#97;&#105;&#108;&#116;&#111;&#58;enc&#64;example.com\">all encoded</a>\n"
    "<a href=\"mailto:pct%40example.com?subject=Hi%20there\">escaped</a>\n"
    "<p>sq [at] example [dot] com and par(at)example(dot)org, cu{at}example{dot}net</p>\n"
    "<p>Write to words AT example DOT net or to lower at example dot org.</p>\n"
    "<p>dotted@example[.]de</p>\n"
    "<span class=\"__cf_email__\" data-cfemail=\"4221246c3731273002273a232f322e276c2d3025\">"
    "[email&#160;protected]</span>\n"
    "<a href=\"/cdn-cgi/l/email-protection#4221246c2e2b2c2902273a232f322e276c2c2736\">mail</a>\n"
    "</body></html>\n";

// Some forms need two decodings in the right order. In the linux-media link the references 37, 52
// and 48 first give "%40", and only that escape then gives the '@'.
TEST_F(FullDecoding, EveryWrittenFormGivesItsAddress) {
  std::vector<std::string> found = FromPage(ObfuscatedPage);
  std::vector<std::string> expected = {
      "dec@example.com",     "pad@example.com",     "hex@example.com",
      "named@example.com",   "linux-media@vger.kernel.org", "enc@example.com",
      "pct@example.com",     "sq@example.com",      "par@example.org",
      "cu@example.net",      "words@example.net",   "lower@example.org",
      "dotted@example.de",   "cf.user@example.org", "cf.link@example.net"};
  // Links and text are read in separate passes, so the findings do not follow the page's order.
  // Sorting both lists makes the test independent of that, while a missing or extra address still
  // fails.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

TEST_F(FullDecoding, DecodedTextThatIsNoAddressGivesNothing) {
  // Each text is a page of its own and lacks one part of an address: "a&#64;b" decodes to "a@b",
  // which has no dot, and "42zz" is not hexadecimal after its key.
  for (const char* text :
       {"a&#64;b", "me [at] home", "look at this dot", "look at this", "meet at 10 dot",
        "<a href=\"mailto:a&#64;b\">x</a>", "f(at)", "[at] example [dot] com",
        "<a href=\"/cdn-cgi/l/email-protection#42zz\">x</a>", "data-cfemail=\"4201\""}) {
    EXPECT_EQ(FromPage(text), std::vector<std::string>{}) << text;
  }
}

// The order matters here: the link's address comes first, then the text scan's. "enc" is found by
// the text scan, because its "mailto:" is itself encoded and the link is not recognised as one.
TEST_F(FullDecoding, OffReadsThePageAsBefore) {
  settings.FullDecoding = false;
  settings.RefuseJunkAddresses = false;
  // Only "&#64;" in the text, and "mailto:" values as the old decoding reads them.
  EXPECT_EQ(FromPage(ObfuscatedPage),
            (std::vector<std::string>{"pct@example.com", "dec@example.com", "enc@example.com"}));
}

TEST(CharRefs, EveryFormDecodes) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  // What cannot be decoded stays as written, including zero and numbers beyond the last code
  // point. Decoding makes a single pass, so "&amp;#64;" stops at "&#64;" and does not go on to
  // '@'.
  const Case cases[] = {
      {"a&#64;b", "a@b"},
      {"a&#0064;b&#x2e;c&#X2E;d", "a@b.c.d"},
      {"&commat;&period;&amp;&lt;&gt;&quot;&nbsp;", "@.&<>\" "},
      {"a&#64b", "a@b"},             // the ';' may be left out
      {"&amp;#64;", "&#64;"},        // decoded once
      {"&unknown; & &#; &#xZZ; &", "&unknown; & &#; &#xZZ; &"},
      {"&#20013;", "\xe4\xb8\xad"},  // UTF-8 above 127
      {"&#0; &#99999999999;", "&#0; &#99999999999;"},
      {"&", "&"},
      {"&#", "&#"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAllCharRefs(c.text), c.decoded) << c.text;
}

TEST(ProtectedEmail, TheFirstByteIsTheKey) {
  EXPECT_EQ(DecodeProtectedEmail("4221246c3731273002273a232f322e276c2d3025"),
            "cf.user@example.org");
  // Refused input gives an empty result. Each byte after the key is combined with it by exclusive
  // or, so in "4242" the second byte equals the key and gives 0.
  EXPECT_EQ(DecodeProtectedEmail("42"), "");        // a key and nothing
  EXPECT_EQ(DecodeProtectedEmail("4221246"), "");   // odd length
  EXPECT_EQ(DecodeProtectedEmail("4242"), "");      // a NUL is no character of an address
}

TEST(JunkAddresses, OnlyRegistrableDomainsPass) {
  struct Case {
    const char* address;
    bool registrable;
  };
  const Case cases[] = {
      {"logo@2x.png", false},          {"name@host.local", false},
      {"a@b.c1", false},               {"user@example.invalid", false},
      {"root@localhost", false},       {"x@co.uk", false},
      {"x@192.168.0.1", false},        {"info@example.com", true},
      {"info@shop.example.co.uk", true}, {"Info@Example.COM.", true},
      {"linux-media@vger.kernel.org", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasRegistrableDomain(c.address), c.registrable) << c.address;
}

TEST_F(FullDecoding, JunkIsRefusedFromTheTextAndFromMailtoLinks) {
  settings.FullDecoding = false;
  EXPECT_EQ(FromPage("logo@2x.png <a href=\"mailto:me@host.local\">x</a> ok@example.com"),
            std::vector<std::string>{"ok@example.com"});
  settings.RefuseJunkAddresses = false;
  EXPECT_EQ(FromPage("logo@2x.png <a href=\"mailto:me@host.local\">x</a> ok@example.com"),
            (std::vector<std::string>{"me@host.local", "logo@2x.png", "ok@example.com"}));
}

}  // namespace
}  // namespace quarvel::analysis::testing
