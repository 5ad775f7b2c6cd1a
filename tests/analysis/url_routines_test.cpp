// The URL routines the crawl decides with: folders, prefixes, resolution, link tests.
#include <gtest/gtest.h>

#include <string>

#include "analysis/url_routines.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(UrlFolder, CutsAfterTheLastSlashBehindTheHost) {
  const TextCase cases[] = {
      {" http://h ", "http://h/"},
      {"http://h/x/y.htm", "http://h/x/"},
      {"http://h/x/", "http://h/x/"},
      {"http://h/x?a=/b", "http://h/x?a=/"},
      {"page.htm", "page.htm/"},
      {"/page.htm", "/page.htm/"},
      {"", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlFolder(c.input), c.expected) << c.input;
}

TEST(UrlPrefixAndDepth, CountTheSlashesBehindTheHost) {
  EXPECT_EQ(UrlPrefix("http://h", 1), "http://h/");
  EXPECT_EQ(UrlPrefix("http://h/x/y/z.htm", 2), "http://h/x/");
  EXPECT_EQ(UrlPrefix("http://h/x/y/z.htm", 1), "http://h/");
  EXPECT_EQ(UrlPrefix("http://h/x/y.htm", 9), "http://h/x/");
  EXPECT_EQ(UrlDepth("http://host/"), 1);
  EXPECT_EQ(UrlDepth("http://host/a/"), 2);
  EXPECT_EQ(UrlDepth("http://host"), 0);
}

TEST(SiteFolders, ComeFromTheStartUrl) {
  const state::TSiteFolders site = SiteFoldersOf("http://www.Example.com/dir/sub/start.htm");
  EXPECT_EQ(site.StartFolder, "http://www.Example.com/dir/sub/");
  EXPECT_EQ(site.SiteRoot, "http://www.Example.com/");
  EXPECT_EQ(site.SiteRootLower, "http://www.example.com/");
  EXPECT_EQ(SiteRootOf("http://h/"), "http://h/");
}

TEST(PageFolder, IsTheFolderOfThePageAlwaysWithASlash) {
  const std::string root = "http://h/";
  const TextCase cases[] = {
      {"http://h/a/b.htm?x=1", "http://h/a/"},
      {"http://h/a/", "http://h/a/"},
      {"http://h", "http://"},
      {"HTTP://H/", "HTTP://H/"},
      {"http://h/a/b.asp?u=http://x/y", "http://h/a/"},
      {"nothing", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(PageFolder(c.input, root), c.expected) << c.input;
}

TEST(StripHttpWww, TakesItsCharactersFromTheFrontWhereverTheMarkStands) {
  const TextCase cases[] = {
      {"http://www.example.com/", "example.com/"},
      {"abc.example/www.x", "example/www.x"},
      {"HTTP://www.x.com", "://www.x.com"},  // exact case: only "www." counts
      {"www", "www"},
      {"x/http://y", "//y"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripHttpWww(c.input), c.expected) << c.input;
}

TEST(AddFolderSlash, AddsItOnlyToAFolderLikeLastSegment) {
  const TextCase cases[] = {
      {"http://h/dir", "http://h/dir/"},
      {"http://h/page.htm", "http://h/page.htm"},
      {"http://h/list?x=1", "http://h/list?x=1"},
      {"http://h/a#b", "http://h/a#b"},
      {"http://h/me@x", "http://h/me@x"},
      {"http://h/d/", "http://h/d/"},
      {"sub", "sub/"},
      {"", "/"},
      // Marks before the last '/' do not count; long segments are read to their end.
      {"http://h/a.b/segment-longer-than-a-block", "http://h/a.b/segment-longer-than-a-block/"},
      {"http://h/segment-longer-than-two-blocks-of-bytes&x",
       "http://h/segment-longer-than-two-blocks-of-bytes&x"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddFolderSlash(c.input), c.expected) << c.input;
}

TEST(ResolveLink, MakesPageLinksAbsolute) {
  const std::string root = "http://h/";
  struct Case {
    std::string link, pageFolder, parentFolder, expected;
  };
  const Case cases[] = {
      {"../../img/a.gif", "http://h/a/b/", "http://h/a/", "http://h/img/a.gif"},
      {"../../../../x.htm", "http://h/a/b/", "http://h/a/", "http://h/x.htm"},
      {"..//x.htm", "http://h/a/", "http://h/", "http://h/x.htm"},
      {"/", "http://h/a/b/", "http://h/a/", "http://h/a/"},
      {"./././p.htm", "http://h/d/", "http://h/", "http://h/d/p.htm"},
      {"/top.htm", "http://h/d/", "http://h/", "http://h/top.htm"},
      {"page.asp?a=1&amp;b=2", "http://h/d/", "http://h/", "http://h/d/page.asp?a=1&b=2"},
      {"p.asp?a=1&AMP;amp;b", "http://h/d/", "http://h/", "http://h/d/p.asp?a=1&b"},
      {"sub", "http://h/d/", "http://h/", "http://h/d/sub/"},
      {"www.example.com/x", "http://h/d/", "http://h/", "www.example.com/x/"},
      {"HTTP://other.test/a.htm", "http://h/d/", "http://h/", "HTTP://other.test/a.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveLink(c.link, c.pageFolder, c.parentFolder, root), c.expected) << c.link;
  }
  EXPECT_EQ(ResolveScriptLink("news.asp?a&amp;b", "http://h/d/", "http://h/", root),
            "http://h/d/news.asp?a&amp;b");
  EXPECT_EQ(ResolveScriptLink("sub", "http://h/d/", "http://h/", root), "http://h/d/sub");
}

// Removing "amp;" in one pass must give what removing the first occurrence again and again
// gives, also where a removal brings a new one together ("am" + "amp;" + "p;"): every text of
// up to 7 characters over a small alphabet.
TEST(ResolveLink, RemovesAmpLikeRepeatedFirstOccurrenceRemoval) {
  const std::string alphabet = "amp;A&";
  auto repeatedRemoval = [](std::string r) {
    for (std::size_t at; (at = base::LowerAscii(r).find("amp;")) != std::string::npos;) {
      r.erase(at, 4);
    }
    return r;
  };
  for (std::size_t length = 0, combinations = 1; length <= 7;
       ++length, combinations *= alphabet.size()) {
    for (std::size_t n = 0; n < combinations; ++n) {
      std::string s;
      for (std::size_t k = n, i = 0; i < length; ++i, k /= alphabet.size()) {
        s += alphabet[k % alphabet.size()];
      }
      const std::string link = "x/" + s + "=";
      ASSERT_EQ(ResolveLink(link, "", "", "http://h/"), repeatedRemoval(link)) << s;
    }
  }
}

TEST(IsSkippedLink, RefusesWhatIsNoPlainHttpLink) {
  const std::pair<const char*, bool> cases[] = {
      {"FTP://x", true},        {"HTTP://x", false},      {"", true},
      {"None", true},           {".", true},              {"a\\b.htm", true},
      {"MailTo:a@b.c", true},   {"javascript:go()", true}, {"go()", true},
      {"news:comp.lang", true}, {"https://x", true},      {"page.htm", false},
      {"/a/b.htm", false},      {"#top", false},
  };
  for (const auto& [value, skipped] : cases) EXPECT_EQ(IsSkippedLink(value), skipped) << value;
}

// The marker test stands for the case-blind substring search: both agree on every pair.
TEST(HoldsMarker, FindsWhatTheCaseBlindSearchFinds) {
  const std::pair<std::string_view, std::string_view> markers[] = {
      {"http", "://"}, {"www", "."}, {"mailto", ":"}, {"javascript", ":"}};
  const std::string texts[] = {
      "", "h", "http://", "HTTP://x", "hTtP://x", "xhttp://y", "/go?u=HtTp://x", "http:/x",
      "ttp://x", "\xC8ttp://x", "\xE8ttp://x", "http:///", "http:http://", "http:/ /http://",
      "www.", "WWW.x", "ww.x", "wwW.x", "a.www.b", "w.w.www", "MailTo:a", "mailto", "xjavascript:",
      "JavaScript:go()", "news:x"};
  for (const auto& [letters, tail] : markers) {
    const std::string marker = std::string(letters) + std::string(tail);
    for (const std::string& text : texts) {
      EXPECT_EQ(HoldsMarker(text, letters, tail), base::ContainsText(text, marker))
          << text << " / " << marker;
    }
  }
}

TEST(IsFollowableUrl, RefusesOtherSchemesTheSiteRootAndNonPrintableText) {
  const std::string root = "http://h/";
  EXPECT_FALSE(IsFollowableUrl("HTTPS://x", root));
  EXPECT_FALSE(IsFollowableUrl("HTTP://H/", root));
  EXPECT_FALSE(IsFollowableUrl("http://h/a b.htm", root));
  EXPECT_FALSE(IsFollowableUrl("http://h/\xE4\xB8\xAD.htm", root));
  EXPECT_TRUE(IsFollowableUrl("HTTP://h/a.htm", root));
  EXPECT_TRUE(IsFollowableUrl("http://h/a.htm", root));
}

// Long texts are tested eight bytes at a time: a bad byte is found in every place of a block
// and of the rest behind the blocks.
TEST(HasNonPrintable, FindsABadByteWhereverItStands) {
  for (const char bad : {' ', '\x7F', '\x80', '\xE4', '\0', '\x20', '\x01'}) {
    for (std::size_t length = 1; length <= 20; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, '~');
        text[at] = bad;
        EXPECT_TRUE(HasNonPrintable(text)) << length << " " << at << " " << int(bad);
      }
    }
  }
  EXPECT_FALSE(HasNonPrintable("http://h/!az~AZ09.htm?x=1"));
  EXPECT_FALSE(HasNonPrintable(""));
}

TEST(IsSiteRoot, AcceptsTheRootWithOrWithoutSchemeWwwAndSlash) {
  const std::string root = "http://www.Example.com/";
  for (const char* u : {"http://www.example.com", "http://example.com/", "www.example.com",
                        "example.com"}) {
    EXPECT_TRUE(IsSiteRoot(u, root)) << u;
  }
  EXPECT_FALSE(IsSiteRoot("http://example.com/a", root));
  EXPECT_TRUE(IsSiteRoot("EXAMPLE.COM/", "http://www.example.com/"));
  EXPECT_FALSE(IsSiteRoot("http://www.example.com/aaaaaaaaaaaaaaaaaa", root));
}

TEST(Extensions, FollowTheLastSegmentWithItsQuery) {
  EXPECT_FALSE(HasNoExtension("http://h/page.asp?id=1"));
  EXPECT_TRUE(HasNoExtension("http://h/list?id=1"));
  EXPECT_TRUE(HasNoExtension("http://h/dir/"));
  EXPECT_FALSE(HasNoExtension("page.htm"));
  EXPECT_TRUE(HasInnerPageExtension("http://h/page.htm/more"));
  EXPECT_FALSE(HasInnerPageExtension("http://h/page.htm"));
  EXPECT_FALSE(HasInnerPageExtension("http://h/dir/more"));
  EXPECT_EQ(ExtractFileExt("a.b/c"), ".b/c");
  EXPECT_EQ(ExtractFileExt("c:\\x.y\\z"), "");
  EXPECT_EQ(ExtractFileExt("list.asp"), ".asp");
  EXPECT_EQ(ExtractFileExt("6.68659813478442E29"), ".68659813478442E29");
  EXPECT_EQ(ExtractFileExt("a.b:c"), "");
  EXPECT_EQ(ExtractFileExt("noext"), "");
  EXPECT_EQ(ExtractFileName("c:\\a\\b.class"), "b.class");
}

TEST(HostParts, AreCutFromTheSitePart) {
  EXPECT_EQ(LastSegment("http://h/a/b.htm"), "b.htm");
  EXPECT_EQ(LastSegment("http://h/a/"), "a");
  EXPECT_EQ(LastSegment("http://host/"), "http://host/");
  EXPECT_EQ(DomainTail("http://www.example.com:8080/"), "com");
  EXPECT_EQ(DomainTail("http://localhost/"), "");
  EXPECT_EQ(DomainTail("http://a..b.cn/"), "http");
  EXPECT_EQ(RootDomainOf("http://www.example.com/"), "example.com");
  EXPECT_EQ(RootDomainOf("http://news.example.com.cn/"), "com.cn");
  EXPECT_EQ(RootDomainOf("http://www.example.co.uk/"), "example.co.uk");
  EXPECT_EQ(HostOf("http://www.example.com/x/y.htm"), "example.com");
  EXPECT_EQ(HostOf("http://h"), "h");
  EXPECT_EQ(SiteDomainOf("http://news.example.com/"), "example.com");
  EXPECT_EQ(SiteDomainOf("http://www.example.com/"), "example.com");
  EXPECT_EQ(SiteDomainOf("http://localhost/"), "localhost");
}

TEST(LocalNamePieces, DiskPathAndShortening) {
  EXPECT_EQ(UrlToDiskPath("http://h/a/b.class?x=/y"), "c:\\http:\\\\h\\a\\b.class");
  EXPECT_EQ(ShortenName("abc", 70), "abc");
  EXPECT_EQ(ShortenName("aa_bb_cc_dd", 5), "dd");
  EXPECT_EQ(ShortenName("aa_bbbbbbbbbb", 5), "bbbbb");
  EXPECT_EQ(ShortenName("abcdefgh", 3), "fgh");
  EXPECT_EQ(ShortenName(std::string(700, 'x'), 600).size(), 500u);
}

}  // namespace
}  // namespace quarvel::analysis
