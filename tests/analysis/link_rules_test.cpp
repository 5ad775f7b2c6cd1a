#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <variant>

#include "analysis/link_rules.h"
#include "analysis/local_name.h"
#include "analysis/name_hash.h"
#include "analysis_fixture.h"
#include "support/temp_folder.h"

namespace quarvel::analysis::testing {
namespace {

class LocalNames : public AnalysisTest {
 protected:
  std::string NameOf(const std::string& url) {
    TFindings ignored;
    return LocalNameOf(Context(), caches.NameTexts, url, ignored);
  }
};

TEST_F(LocalNames, FlattenTheUrlAndHashAllButTheExtension) {
  struct Case {
    const char* url;
    std::string expected;
  };
  // The host is dropped, each '/' becomes '_' and the extension stays readable outside the hash.
  // For "/dir/page.asp?id=5&x=1" the hash covers "dir_page_id=5&x=1", with the query moved in
  // front of ".asp". With no path left, the host itself is hashed, and names without an extension
  // get ".html".
  const Case cases[] = {
      {"http://www.example.com/dir/page.asp?id=5&x=1", NameHash("dir_page_id=5&x=1") + ".asp"},
      {"http://www.example.com/", NameHash("www.example.com") + ".html"},
      {"http://example.com", NameHash("www.example.com") + ".html"},  // the site root's own case
      {"http://www.example.com/dir/", NameHash("dir") + ".html"},
      {"http://www.example.com/a/b.htm", NameHash("a_b") + ".htm"},
      // A query is folded in only after a name with an extension, and only when it holds no
      // name-illegal character; the '?' goes either way.
      {"http://www.example.com/list?id=1", NameHash("listid=1") + ".html"},
      {"http://www.example.com/p.asp?u=http://x", NameHash("p.aspu=http__x") + ".html"},
      {"http://www.example.com/x/Applet.class", NameHash("Applet") + ".class"},
      {"mailto:Info@Example.com", NameHash("mailto:info@example") + ".com"},
      // The fragment stays in the name (so the file-exists test sees it).
      {"http://www.example.com/d/page.htm#top", NameHash("d_page") + ".htm##top"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.url), c.expected) << c.url;
}

TEST_F(LocalNames, OnePagePerSiteRunsHashTheWholeUrl) {
  settings.ProcessOnlyFirstHTMLPage = true;
  EXPECT_EQ(NameOf("http://x.test/a?b"), NameHash("http___x.test_a_b") + ".htm");
  const std::string longUrl = "http://x.test/" + std::string(300, 'a');
  // The flattened URL is cut to 249 characters before hashing: the 14 of "http___x.test_" and 235
  // of the 300 letters. Longer URLs that differ only after that point therefore share a name.
  EXPECT_EQ(NameOf(longUrl),
            NameHash(("http___x.test_" + std::string(300, 'a')).substr(0, 249)) + ".htm");
}

TEST_F(LocalNames, SameCharactersGiveTheSameName) {
  EXPECT_EQ(NameOf("http://www.example.com/ab.htm"), NameOf("http://www.example.com/ba.htm"));
  // So a link whose page is on disk under the other's name carries that name for the test.
  TFindings found;
  QueueSiteLink(Context(), caches.NameTexts, "ba.htm", "http://www.example.com/",
                "http://www.example.com/", found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(std::get<TSiteLink>(found[0]).LocalName, NameOf("http://www.example.com/ab.htm"));
}

class SafeNames : public LocalNames {
 protected:
  quarvel::testing::TempFolder temp;
};

// Hostile URLs whose raw local name holds '/' and ".." pieces: the stored file, named by the
// safe form of the local name, still lands directly in the run folder.
TEST_F(SafeNames, NoUrlMakesTheProgramWriteOutsideTheRunFolder) {
  // The last URL is built with its length of 30, since without it the string would end at the NUL
  // character inside.
  const std::string hostile[] = {
      "http://evil.test/x.y/../../../../tmp/pwn",
      "http://evil.test/a.b/..",
      "http://www.example.com/a#/../../../../x",
      "http://www.example.com/a#/../../../../.x/y",
      "mailto:a@b.c/../../../etc/passwd",
      "http://www.example.com/p.htm#x/../../y.z/../../w",
      std::string("http://evil.test/a.b/\0/../../z", 30),
  };
  const std::filesystem::path run = temp.Path() / "run";
  std::filesystem::create_directories(run);
  for (const std::string& url : hostile) {
    const std::string raw = NameOf(url);
    // An empty name would make the path below the run folder itself.
    ASSERT_FALSE(SafeLocalName(raw).empty()) << url;
    // The parts are joined as text. The path class's own '/' would let a name that starts with '/'
    // replace the run folder, and the check would no longer test the name alone.
    const std::string path = run.string() + "/" + SafeLocalName(raw);
    const std::filesystem::path file(path);
    EXPECT_EQ(file.parent_path(), run) << url;
    EXPECT_EQ(file.filename().string(), SafeLocalName(raw)) << url;
    // The parent check is not enough here, because the parent of "run/.." is also "run".
    EXPECT_NE(file.filename(), "..");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the next check.
    std::ofstream(path) << "page";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << url;
  }
  // Nothing but the page files appeared, and nothing outside the run folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path())) {
    if (entry.path() != run) EXPECT_EQ(entry.path().parent_path(), run) << entry.path();
  }
  // Names that mean a folder have no safe form and give an empty result, which a caller must test
  // before building a path. In other names '/' becomes '_' and the dots stay.
  EXPECT_EQ(SafeLocalName(".."), "");
  EXPECT_EQ(SafeLocalName("."), "");
  EXPECT_EQ(SafeLocalName("12./a/b"), "12._a_b");
}

using LinkRules = AnalysisTest;

TEST_F(LinkRules, SameSiteIsAPrefixMatchUpToTheHostAfterStrippingSchemeAndWww) {
  struct Case {
    const char* url;
    bool external;
  };
  const Case cases[] = {
      {"page.htm", false},  // no "http://": never external
      {"/", false},
      {"", false},
      {"http://example.com/x", false},
      {"http://example.com", false},
      {"http://example.com:8080/x", false},
      {"http://example.com?q=1", false},
      {"http://example.com#top", false},
      // The site's text must end where the host ends.
      {"http://www.example.com.test/x", true},
      {"http://example.community/", true},
      // User information names no host: the host is the text after the '@'.
      {"http://example.com@evil.test/x", true},
      {"http://example.com:80@evil.test/x", true},
      {"http://user:pw@www.example.com/x", false},
      {"http://WWW.EXAMPLE.COM/x", true},  // the strip is exact-case, the compare is not
      {"http://example.org/", true},
      {"HTTP://example.org/", true},
  };
  // One list serves all cases, so the check after the loop covers each of them.
  TFindings found;
  for (const Case& c : cases) {
    EXPECT_EQ(ConsiderExternalUrl(Context(), c.url, found), c.external) << c.url;
  }
  EXPECT_TRUE(found.empty()) << "nothing is recorded while the run neither follows nor collects";
}

TEST_F(LinkRules, SameSiteLinksAreResolvedFilteredAndQueued) {
  struct Case {
    const char* value;
    const char* queued;  // nullptr: refused
  };
  const Case cases[] = {
      {"page.htm", "http://www.example.com/d/page.htm"},
      {"'quoted.htm", "http://www.example.com/d/quoted.htm"},
      {"http://www.example.com/d/frag.htm#top", "http://www.example.com/d/frag.htm"},
      {"/top.htm", "http://www.example.com/top.htm"},
      {"../up.asp?a=1&amp;b=2", "http://www.example.com/up.asp?a=1&b=2"},
      {"sub", "http://www.example.com/d/sub/"},
      {"http://www.example.com/a/../b.htm", nullptr},  // "../" left after resolution
      {"style.css", nullptr},                          // excluded file type
      {"logo.gif", nullptr},
      {"http://www.example.com/page.htm/more", nullptr},  // path past a page name
      {"my page.htm", nullptr},                            // not printable
      {"a<b.htm", nullptr},
      {"http://www.example.com/", nullptr},  // the site root itself
      {"'", nullptr},
  };
  for (const Case& c : cases) {
    TFindings found;
    QueueSiteLink(Context(), caches.NameTexts, c.value, "http://www.example.com/d/",
                  "http://www.example.com/", found);
    EXPECT_EQ(Queued(found), c.queued == nullptr ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.queued})
        << c.value;
  }
}

TEST_F(LinkRules, QueueSiteLinkLeavesTheResolvedLinkAndItsLocalName) {
  TFindings found;
  const TQueuedLink link =
      QueueSiteLink(Context(), caches.NameTexts, "d/page.htm#top", "http://www.example.com/",
                    "http://www.example.com/", found);
  EXPECT_EQ(link.ResolvedLink, "http://www.example.com/d/page.htm");
  EXPECT_EQ(link.LocalName, NameHash("d_page") + ".htm##top");
}

TEST_F(LinkRules, DepthStartFolderAndUrlFiltersLimitTheQueue) {
  const std::string root = "http://www.example.com/";
  TFindings found;
  const auto queue = [&](const std::string& value) {
    QueueSiteLink(Context(), caches.NameTexts, value, root, root, found);
  };
  settings.Depth = 1;
  queue("http://www.example.com/a/b.htm");
  queue("http://www.example.com/b.htm");
  EXPECT_EQ(Queued(found), std::vector<std::string>{"http://www.example.com/b.htm"});

  settings.Depth = 0;
  settings.StayWithinFullURL = true;
  site.StartFolder = "http://www.example.com/d/";
  settings.BinaryFilesExtList.clear();  // every file type passes
  queue("http://www.example.com/e/x.htm");  // outside the start folder
  queue("http://www.example.com/e/p.gif");  // pictures may be anywhere
  queue("http://www.example.com/D/y.htm");  // case is ignored
  EXPECT_EQ(Queued(found), (std::vector<std::string>{"http://www.example.com/b.htm",
                                                     "http://www.example.com/e/p.gif",
                                                     "http://www.example.com/D/y.htm"}));

  settings.StayWithinFullURL = false;
  settings.Filter_URL_Exclude = {"logout"};
  settings.Filter_URL_Include = {"/shop/"};
  queue("shop/LogOut.htm");
  queue("blog/a.htm");
  queue("SHOP/a.htm");
  EXPECT_EQ(Queued(found).back(), "http://www.example.com/SHOP/a.htm");
  EXPECT_EQ(Queued(found).size(), 4u);
}

TEST_F(LinkRules, OnePagePerSiteQueuesNoLinksUnlessAUrlFileRunFollowsExternalSites) {
  const std::string root = "http://www.example.com/";
  settings.ProcessOnlyFirstHTMLPage = true;
  TFindings found;
  QueueSiteLink(Context(), caches.NameTexts, "a.htm", root, root, found);
  EXPECT_TRUE(Queued(found).empty());
  fromURLFile = true;
  settings.FollowExternalURL = true;
  QueueSiteLink(Context(), caches.NameTexts, "b.htm", root, root, found);
  EXPECT_EQ(Queued(found), std::vector<std::string>{"http://www.example.com/b.htm"});
}

TEST_F(LinkRules, PassesFileTypeFilterIsAPlainSubstringTest) {
  struct Case {
    const char* extension;
    bool passes;
  };
  settings.BinaryFilesExtList = "*.zip;*.exe;";
  // The empty extension needs a case of its own: it is contained in any list, so a bare substring
  // test would refuse it.
  for (const Case& c : {Case{".zip", false}, Case{".ZIP", false}, Case{".htm", true},
                        Case{"", true}}) {
    EXPECT_EQ(PassesFileTypeFilter(settings, c.extension), c.passes) << c.extension;
  }
  // ".htm" is refused because it is part of ".html". The reverse does not hold: ".html##top" is
  // looked for as a whole, and this list does not contain it.
  settings.BinaryFilesExtList = "*.html;";
  EXPECT_FALSE(PassesFileTypeFilter(settings, ".htm"));
  // The extension of a fragment link's name, also when a list holds a '#'.
  EXPECT_TRUE(PassesFileTypeFilter(settings, ".html##top"));
  settings.BinaryFilesExtList = "*.html##top;";
  EXPECT_FALSE(PassesFileTypeFilter(settings, ".HTML##top"));
  EXPECT_TRUE(PassesFileTypeFilter(settings, ".html##tops"));
}

TEST_F(LinkRules, ExternalUrlsAreRecordedWhenTheyPassEveryFilter) {
  settings.FollowExternalURL = true;
  struct Case {
    const char* url;
    const char* recorded;  // nullptr: not recorded
  };
  const Case cases[] = {
      {"http://example.org/page.htm", "http://example.org/page.htm"},
      {"http://example.org/file.zip", nullptr},  // binary extension
      {"http://r.example.net/go*http://example.biz/", "http://example.biz/"},
      {"http://example.org/page.htm#a", "http://example.org/page.htm"},  // cut at '#'
      {"http://t.test/a?u=http://x.test/", nullptr},  // carries another URL
      {"http://t.test/a b.htm", nullptr},             // not printable
      {"http://a/", nullptr},                         // shorter than 10 characters
      {"http://news.test/list.htm#frag", "http://news.test/list.htm"},
  };
  for (const Case& c : cases) {
    TFindings found;
    // The return value says that the URL is external, not that it was recorded, so it is true for
    // the refused cases as well.
    EXPECT_TRUE(ConsiderExternalUrl(Context(), c.url, found)) << c.url;
    EXPECT_EQ(Sites(found), c.recorded == nullptr ? std::vector<std::string>{}
                                                  : std::vector<std::string>{c.recorded})
        << c.url;
    EXPECT_TRUE(Saved(found).empty()) << "following alone collects nothing";
  }
}

TEST_F(LinkRules, DomainCheckKeepsOnlyListedTopLevelDomains) {
  settings.FollowExternalURL = true;
  settings.DomainCheck = true;
  settings.DomainList.Add(".com");
  TFindings found;
  ConsiderExternalUrl(Context(), "http://host.test/", found);
  // The port is left out when the top-level domain is compared, but stays in the recorded URL.
  ConsiderExternalUrl(Context(), "http://other.com:8080/", found);
  EXPECT_EQ(Sites(found), std::vector<std::string>{"http://other.com:8080/"});
}

TEST_F(LinkRules, CollectedExternalUrlsAreBaseUrlsAndResultsNeverLeadBackToTheEngines) {
  settings.ExtractExternalURL = true;
  settings.ExtractExternalURL_BaseURL = true;
  TFindings found;
  ConsiderExternalUrl(Context(), "http://shop.test/a/b.htm", found);
  ConsiderExternalUrl(Context(), "http://shop.test/c.htm", found);
  // Both pages have the same base, and it is recorded twice: repeats are not removed at this step.
  EXPECT_EQ(Saved(found), (std::vector<std::string>{"http://shop.test/", "http://shop.test/"}));
  EXPECT_TRUE(Sites(found).empty()) << "collecting alone does not follow";

  settings.FollowExternalURL = true;
  fromSearchEngines = true;
  searchEngineDomains.Add(".engine.test");
  found.clear();
  ConsiderExternalUrl(Context(), "http://www.engine.test/search?q=x", found);
  ConsiderExternalUrl(Context(), "http://found.test/", found);
  EXPECT_EQ(Sites(found), std::vector<std::string>{"http://found.test/"});
}

TEST_F(LinkRules, ExternalSitesCanBeLoweredAndCutToTheirBase) {
  settings.FollowExternalURL = true;
  settings.ExternalURL_IgnoreCaseOfURLs = true;
  TFindings found;
  ConsiderExternalUrl(Context(), "http://Shop.test/Index.htm", found);
  EXPECT_EQ(Sites(found), std::vector<std::string>{"http://shop.test/index.htm"});

  settings.ExternalURL_GetBaseURLOnly = true;
  found.clear();
  // A ".zip" address would be refused if the file type were tested first; the cut to the base
  // comes before that test.
  ConsiderExternalUrl(Context(), "http://site.test/deep/page.zip", found);
  EXPECT_EQ(Sites(found), std::vector<std::string>{"http://site.test/"})
      << "a base URL has no extension to refuse";
}

TEST_F(LinkRules, SitesAreFollowedFromTheStartSourceOrWithoutLimit) {
  settings.FollowExternalURL = true;
  // A page that is not from the start source adds no sites, although following is on. The
  // unlimited setting below lifts that, and the same URL is then recorded.
  onStartSource = false;
  TFindings found;
  ConsiderExternalUrl(Context(), "http://site.test/page.htm", found);
  EXPECT_TRUE(found.empty());
  settings.SpiderExternalURLUnlimited = true;
  ConsiderExternalUrl(Context(), "http://site.test/page.htm", found);
  EXPECT_EQ(Sites(found), std::vector<std::string>{"http://site.test/page.htm"});
}

}  // namespace
}  // namespace quarvel::analysis::testing
