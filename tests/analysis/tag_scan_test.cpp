#include <gtest/gtest.h>

#include <random>

#include "analysis/html_tokenizer.h"
#include "analysis/link_rules.h"
#include "analysis/local_name.h"
#include "analysis/page_analysis.h"
#include "analysis_fixture.h"

namespace quarvel::analysis::testing {
namespace {

class TagScan : public AnalysisTest {
 protected:
  // Analyses body as a page of http://www.example.com/d/index.htm; returns its site links.
  std::vector<std::string> Analyse(const std::string& body) {
    findings = AnalysePage(Context(), caches, "http://www.example.com/d/index.htm", body, true);
    return Queued(findings.Items);
  }
  TPageFindings findings;
};

TEST_F(TagScan, LinkTagsOfferTheirFirstLinkAttribute) {
  const std::string d = "http://www.example.com/d/";
  struct Case {
    const char* body;
    std::vector<std::string> queued;
  };
  const Case cases[] = {
      {"<A HREF=page.htm>x</A>", {d + "page.htm"}},
      {"<a href=\"page.htm\">x</a>", {d + "page.htm"}},
      {"<a1 href='page.htm'>", {d + "page.htm"}},  // only the letters of the tag name count
      {"<a name=\"x\">text<b>", {}},
      {"<option value=Beijing>", {}},
      {"<option value=\"/cn/index.htm\">", {"http://www.example.com/cn/index.htm"}},
      {"<option value=\"list.asp\">", {d + "list.asp"}},
      {"<body background=\"bg.htm\">", {d + "bg.htm"}},
      {"<frame src=\"main.htm\">", {d + "main.htm"}},
      {"<area href=\"x.htm\">", {d + "x.htm"}},
      {"<link href=\"s.htm\">", {d + "s.htm"}},
      {"<applet code=\"a.htm\">", {d + "a.htm"}},
      {"<link href=\"s.css\"><applet code=\"a.class\"><img src=\"a.gif\">", {}},  // file types
      {"<img src=\"a.htm\" lowsrc=\"b.htm\">", {d + "a.htm"}},
      {"<a title='HREF list' href='y.htm'>", {d + "y.htm"}},  // names count anywhere
      {"<a href=\"my page.htm\">", {d + "my/"}},
      {"<div><a href=x.htm>", {d + "x.htm"}},
      {"<p/><a\nhref\n=\n\"nl.htm\">", {d + "nl.htm"}},
      // The attribute search runs on past the tag's '>' ...
      {"<script type=js>var s; value=\"v.htm\";</script>", {d + "v.htm"}},
      // ... but a link tag closed right after its name is not searched.
      {"<script>var s; value=\"v.htm\";</script>", {}},
      {"<a id=1<a href=lost.htm>", {}},  // the '<' ending the search is consumed
      {"<a href=\"javascript:go()\"><a href=\"news:x\"><a href=\"ftp://h/x\">", {}},
      {"<a href=", {}},
      {"<a", {}},
      {"<", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Analyse(c.body), c.queued) << c.body;
}

TEST_F(TagScan, ScriptSourcesAndRedirectsAreQueued) {
  const std::string d = "http://www.example.com/d/";
  struct Case {
    const char* body;
    std::vector<std::string> queued;
  };
  const Case cases[] = {
      {"<script>img.src=\"pic.htm\";</script>", {d + "pic.htm"}},
      {"<script>img.src = \"pic.htm\";</script>", {d + "pic.htm"}},
      {"<script>img.src='pic.htm';</script>", {}},
      {"<script>img.src=name;</script>", {}},
      {"x.SRC=\"up.htm\"", {d + "up.htm"}},
      {"<script>location.href = 'news.htm';</script>", {d + "news.htm"}},
      {"<script>window.location.href=\"a.asp\"</script>", {d + "a.asp"}},
      {"<script>location.href=url;later.htm;</script>", {d + "later.htm"}},
      {"<script>location.href=url; x='no.htm';</script>", {}},
      {"<script>location.href='q.asp?id=1';</script>", {}},  // '=' in a script target
      {"<script>location.href='http://other.test/';</script>", {}},
      {"location.href='", {}},
      {"location.href", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Analyse(c.body), c.queued) << c.body;
}

// Links that differ only in their fragment share what the rules decide only while the fragment
// holds nothing the rules look at: a "../", a '<' or a byte below '!' in the fragment still
// keeps its link from the queue, also between variants that are queued, and every variant keeps
// its own local name.
TEST_F(TagScan, FragmentVariantsOfALinkAreEachJudgedWhole) {
  const std::string d = "http://www.example.com/d/";
  const std::vector<std::string> fragments = {"up/../x", "a", "b/../c", "B-2_c", "<x>",
                                              "tab\tx", "c"};
  std::string body;
  std::vector<std::string> names;
  for (const std::string& fragment : fragments) {
    body += "<a href=\"page.htm#" + fragment + "\">";
    TFindings ignored;
    names.push_back(LocalNameOf(Context(), caches.NameTexts, d + "page.htm#" + fragment, ignored));
  }
  EXPECT_EQ(Analyse(body), std::vector<std::string>(3, d + "page.htm"));
  std::vector<std::string> queuedNames;
  ForEachFinding(findings.Items, [&](const TFinding& f) {
    if (const auto* link = std::get_if<TSiteLink>(&f); link && !link->Url.empty()) {
      queuedNames.push_back(link->LocalName);
    }
  });
  EXPECT_EQ(queuedNames, (std::vector<std::string>{names[1], names[3], names[6]}));
}

// The same on links drawn at random from pieces the rules react to, against the link rules
// asked for each link alone.
TEST_F(TagScan, FragmentVariantsGetTheLocalNamesAndLinksOfTheRulesAlone) {
  const std::string d = "http://www.example.com/d/";
  const std::string starts[] = {"", "../", "/", "sub/", "http://www.example.com/",
                                "http://WWW.Example.com/x/", "http://other.test/", "?q="};
  const std::string pieces[] = {"a", "B", "9", ".", "_", "-", "?", "=", "&", "/", "%", "|",
                                ":", "..", ".html", ".class", "www.", "#"};
  const std::string plain = "abcXYZ019-_";
  std::mt19937 random(11);
  const auto draw = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::string body;
  TFindings alone;
  for (int stems = 0; stems < 2000; ++stems) {
    std::string stem = starts[draw(std::size(starts))];
    for (std::size_t k = draw(12); k > 0; --k) stem += pieces[draw(std::size(pieces))];
    for (std::size_t variants = 1 + draw(6); variants > 0; --variants) {
      // Mostly plain fragments of any length, now and then with a piece in them.
      std::string fragment;
      for (std::size_t k = draw(60); k > 0; --k) {
        fragment += draw(30) == 0 ? pieces[draw(std::size(pieces))]
                                  : std::string(1, plain[draw(plain.size())]);
      }
      const std::string value = stem + "#" + fragment;
      body += "<a href=\"" + value + "\">";
      if (IsSkippedLink(value) || ConsiderExternalUrl(Context(), value, alone)) continue;
      const std::string resolved =
          ResolveSiteLink(Context(), value, d, "http://www.example.com/", false);
      if (!resolved.empty()) QueueResolvedLink(Context(), caches.NameTexts, resolved, false, alone);
    }
  }
  const auto links = [](const TFindings& found) {
    std::vector<std::string> texts;
    ForEachFinding(found, [&](const TFinding& f) {
      if (const auto* link = std::get_if<TSiteLink>(&f)) {
        texts.push_back(link->LocalName + " " + link->Url);
      }
    });
    return texts;
  };
  Analyse(body);
  EXPECT_EQ(links(findings.Items), links(alone));
}

TEST_F(TagScan, TakenLinksAreNotTakenAgainAsScriptTargets) {
  // The script tag's attribute search takes the redirect's value; the script scan then finds
  // the value's stand-in name in the copy, which must not be queued as a page of its own.
  EXPECT_EQ(Analyse("<script type=\"text/javascript\">location.href = 'news.htm';</script>"),
            std::vector<std::string>{"http://www.example.com/d/news.htm"});
  EXPECT_EQ(Analyse("<a href=x.htm>location.href='y.htm'"),
            (std::vector<std::string>{"http://www.example.com/d/x.htm",
                                      "http://www.example.com/d/y.htm"}));
}

TEST_F(TagScan, AFileWithAnEarlyNulByteIsReadAgainWithoutLineEnds) {
  std::string body = std::string("x\0", 2) + std::string(20, ' ') +
                     "<a href=\"jo\r\nined.htm\">mail: ab\r\ncd@example.com";
  const auto queued = Analyse(body);
  EXPECT_EQ(queued, std::vector<std::string>{"http://www.example.com/d/joined.htm"});
  EXPECT_EQ(Addresses(findings.Items), std::vector<std::string>{"abcd@example.com"});
}

TEST_F(TagScan, ResultPagesAreNeverTagScanned) {
  fromSearchEngines = true;
  settings.FollowExternalURL = true;
  settings.DomainList.Add(".com");
  const TPageFindings result =
      AnalysePage(Context(), caches, "http://engine.test/s?q=x",
                  "<a href=\"inner.htm\">x</a> <p>www.found.com/ - 12k\r\n www.nodomain.test/ x "
                  "mailto:a@b.com<p>",
                  true);
  EXPECT_TRUE(Queued(result.Items).empty());
  // Read with the domain check on although the settings have it off.
  EXPECT_EQ(Sites(result.Items), std::vector<std::string>{"http://www.found.com/"});
  EXPECT_TRUE(Addresses(result.Items).empty());
}

TEST(HtmlToText, BreaksParagraphsAndNbsp) {
  struct Case {
    const char* html;
    const char* text;
  };
  const Case cases[] = {
      {"<P>a<br>b", "\r\n\r\n a\r\n b"},
      {"<BR clear=all>x<br/>y", "\r\n x y"},
      {"<PRE>a<pre>b<PARAM>", "\r\n\r\n a b\r\n\r\n"},
      {"a&NBSP;b&nbsp;c", " abc"},
      {"  line one  \r\n\tline two<", " line one   line two"},
      {"<unclosed", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html;
}

TEST(HtmlToText, TokenizerKindsAndPositions) {
  TSimpleHTMLParser parser("  <b>text\r\n<i");
  EXPECT_EQ(parser.TokenKind, TSimpleHTMLParser::TagToken);
  EXPECT_EQ(parser.Token, "b");
  EXPECT_EQ(parser.TokenStart, 2u);
  EXPECT_TRUE(parser.IsTag("B"));
  EXPECT_FALSE(parser.IsTag("BR"));
  parser.Next();
  EXPECT_EQ(parser.TokenKind, TSimpleHTMLParser::TextToken);
  EXPECT_EQ(parser.Token, "text");
  parser.Next();
  EXPECT_EQ(parser.Token, "i");
  parser.Next();
  EXPECT_EQ(parser.TokenKind, TSimpleHTMLParser::EndOfText);
}

TEST(ExtractTitle, BetweenTheTitleTags) {
  EXPECT_EQ(ExtractTitle("<html><TITLE> My Page </Title>"), " My Page ");
  EXPECT_EQ(ExtractTitle("<title>no end"), "");
  EXPECT_EQ(ExtractTitle("</title><title>"), "");
}

}  // namespace
}  // namespace quarvel::analysis::testing
