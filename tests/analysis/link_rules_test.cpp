#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/link_rules.h"
#include "analysis/local_name.h"
#include "analysis/name_hash.h"
#include "analysis_fixture.h"

namespace quarvel::analysis::testing {
namespace {

using LocalNames = AnalysisTest;

TEST_F(LocalNames, FlattenTheUrlAndHashAllButTheExtension) {
  struct Case {
    const char* url;
    std::string expected;
  };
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
  for (const Case& c : cases) EXPECT_EQ(LocalNameOf(ctx, c.url), c.expected) << c.url;
}

TEST_F(LocalNames, OnePagePerSiteRunsHashTheWholeUrl) {
  state.ProcessOnlyFirstHTMLPage = true;
  EXPECT_EQ(LocalNameOf(ctx, "http://x.test/a?b"), NameHash("http___x.test_a_b") + ".htm");
  const std::string longUrl = "http://x.test/" + std::string(300, 'a');
  EXPECT_EQ(LocalNameOf(ctx, longUrl),
            NameHash(("http___x.test_" + std::string(300, 'a')).substr(0, 249)) + ".htm");
}

TEST_F(LocalNames, SameCharactersGiveTheSameNameSoTheSecondCountsAsOnDisk) {
  EXPECT_EQ(LocalNameOf(ctx, "http://www.example.com/ab.htm"),
            LocalNameOf(ctx, "http://www.example.com/ba.htm"));
  std::ofstream(LocalFileOf(ctx, "http://www.example.com/ab.htm")) << "kept page";
  QueueSiteLink(ctx, "ba.htm", "http://www.example.com/", "http://www.example.com/");
  EXPECT_TRUE(Queue().empty());
}

// Hostile URLs whose raw local name holds '/' and ".." pieces: the stored file still lands
// directly in the run folder.
TEST_F(LocalNames, NoUrlMakesTheProgramWriteOutsideTheRunFolder) {
  const std::string hostile[] = {
      "http://evil.test/x.y/../../../../tmp/pwn",
      "http://evil.test/a.b/..",
      "http://www.example.com/a#/../../../../x",
      "http://www.example.com/a#/../../../../.x/y",
      "mailto:a@b.c/../../../etc/passwd",
      "http://www.example.com/p.htm#x/../../y.z/../../w",
      std::string("http://evil.test/a.b/\0/../../z", 30),
  };
  const std::filesystem::path run = folder_ / "run";
  for (const std::string& url : hostile) {
    const std::string raw = LocalNameOf(ctx, url);
    const std::string path = LocalFileOf(ctx, url);
    ASSERT_FALSE(path.empty()) << url;
    const std::filesystem::path file(path);
    EXPECT_EQ(file.parent_path(), run) << url;
    EXPECT_EQ(file.filename().string(), SafeLocalName(raw)) << url;
    EXPECT_NE(file.filename(), "..");
    std::ofstream(path) << "page";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << url;
  }
  // Nothing but the page files appeared, and nothing outside the run folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
    if (entry.path() != run) EXPECT_EQ(entry.path().parent_path(), run) << entry.path();
  }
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
  for (const Case& c : cases) EXPECT_EQ(ConsiderExternalUrl(ctx, c.url), c.external) << c.url;
  EXPECT_TRUE(External().empty()) << "nothing is recorded while the run neither follows nor collects";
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
      {"page.htm", nullptr},  // already queued
  };
  for (const Case& c : cases) {
    const std::size_t before = Queue().size();
    QueueSiteLink(ctx, c.value, "http://www.example.com/d/", "http://www.example.com/");
    if (c.queued == nullptr) {
      EXPECT_EQ(Queue().size(), before) << c.value;
    } else {
      ASSERT_EQ(Queue().size(), before + 1) << c.value;
      EXPECT_EQ(Queue().back(), c.queued);
    }
  }
  EXPECT_EQ(state.DownloadSession.QueuedCount, 6);
  EXPECT_EQ(state.DownloadSession.AllURLList.Count(), 6u);
  EXPECT_EQ(sink.Counters, std::vector<TShownCounter>(6, TShownCounter::QueuedCount));
}

TEST_F(LinkRules, QueueSiteLinkLeavesTheResolvedLinkAndItsLocalName) {
  const TQueuedLink link = QueueSiteLink(ctx, "d/page.htm#top", "http://www.example.com/",
                                         "http://www.example.com/");
  EXPECT_EQ(link.ResolvedLink, "http://www.example.com/d/page.htm");
  EXPECT_EQ(link.LocalName, NameHash("d_page") + ".htm##top");
}

TEST_F(LinkRules, DepthStartFolderAndUrlFiltersLimitTheQueue) {
  const std::string root = "http://www.example.com/";
  state.DownloadSession.Depth = 1;
  QueueSiteLink(ctx, "http://www.example.com/a/b.htm", root, root);
  QueueSiteLink(ctx, "http://www.example.com/b.htm", root, root);
  EXPECT_EQ(Queue(), std::vector<std::string>{"http://www.example.com/b.htm"});

  state.DownloadSession.Depth = 0;
  state.DownloadSession.StayWithinFullURL = true;
  state.StartFolder = "http://www.example.com/d/";
  state.DownloadSession.AllFileTypes = true;
  QueueSiteLink(ctx, "http://www.example.com/e/x.htm", root, root);  // outside the start folder
  QueueSiteLink(ctx, "http://www.example.com/e/p.gif", root, root);  // pictures may be anywhere
  QueueSiteLink(ctx, "http://www.example.com/D/y.htm", root, root);  // case is ignored
  EXPECT_EQ(Queue(), (std::vector<std::string>{"http://www.example.com/b.htm",
                                               "http://www.example.com/e/p.gif",
                                               "http://www.example.com/D/y.htm"}));

  state.DownloadSession.StayWithinFullURL = false;
  state.DownloadSession.Filter_URL_Exclude.Add("logout");
  state.DownloadSession.Filter_URL_Include.Add("/shop/");
  QueueSiteLink(ctx, "shop/LogOut.htm", root, root);
  QueueSiteLink(ctx, "blog/a.htm", root, root);
  QueueSiteLink(ctx, "SHOP/a.htm", root, root);
  EXPECT_EQ(Queue().back(), "http://www.example.com/SHOP/a.htm");
  EXPECT_EQ(Queue().size(), 4u);
}

TEST_F(LinkRules, NothingIsQueuedAtTheCapOrWhileQueueingIsStopped) {
  const std::string root = "http://www.example.com/";
  state.DownloadSession.QueuedCount = 25000;
  QueueSiteLink(ctx, "a.htm", root, root);
  state.DownloadSession.QueuedCount = 0;
  state.StopQueueing = true;
  QueueSiteLink(ctx, "b.htm", root, root);
  state.FromURLFile = true;
  state.FollowExternalURL = true;  // a URL-file run that follows external sites still queues
  QueueSiteLink(ctx, "c.htm", root, root);
  EXPECT_EQ(Queue(), std::vector<std::string>{"http://www.example.com/c.htm"});
}

TEST_F(LinkRules, PassesFileTypeFilterIsAPlainSubstringTest) {
  struct Case {
    bool all, on;
    const char* extension;
    bool passes;
  };
  const Case cases[] = {
      {true, true, ".zip", true},   {false, true, ".zip", false}, {false, true, ".ZIP", false},
      {false, true, ".htm", true},  {false, true, "", true},      {false, false, "", false},
      {false, false, ".zip", true}, {false, false, ".htm", false},
  };
  for (const Case& c : cases) {
    state::TDownloadSession session;
    session.FileTypeFilter = "*.zip;*.exe;";
    session.AllFileTypes = c.all;
    session.FileTypeFilterOn = c.on;
    EXPECT_EQ(PassesFileTypeFilter(session, c.extension), c.passes) << c.extension;
  }
  state::TDownloadSession session;
  session.FileTypeFilter = "*.html;";
  session.FileTypeFilterOn = true;
  EXPECT_FALSE(PassesFileTypeFilter(session, ".htm"));
}

TEST_F(LinkRules, ExternalUrlsAreRecordedWhenTheyPassEveryFilter) {
  state.FollowExternalURL = true;
  struct Case {
    const char* url;
    const char* recorded;  // nullptr: not recorded
  };
  const Case cases[] = {
      {"http://example.org/page.htm", "http://example.org/page.htm"},
      {"http://example.org/file.zip", nullptr},  // binary extension
      {"http://r.example.net/go*http://example.biz/", "http://example.biz/"},
      {"http://example.org/page.htm", nullptr},  // already listed
      {"http://example.org/page.htm#a", nullptr},  // the same after the cut at '#'
      {"http://t.test/a?u=http://x.test/", nullptr},  // carries another URL
      {"http://t.test/a b.htm", nullptr},             // not printable
      {"http://a/", nullptr},                         // shorter than 10 characters
      {"http://news.test/list.htm#frag", "http://news.test/list.htm"},
  };
  for (const Case& c : cases) {
    const std::size_t before = External().size();
    EXPECT_TRUE(ConsiderExternalUrl(ctx, c.url)) << c.url;
    if (c.recorded == nullptr) {
      EXPECT_EQ(External().size(), before) << c.url;
    } else {
      ASSERT_EQ(External().size(), before + 1) << c.url;
      EXPECT_EQ(External().back(), c.recorded);
    }
  }
  EXPECT_EQ(state.ExternalUrlCount, 3);
  EXPECT_TRUE(state.DownloadSession.PendingURLs.Empty());
}

TEST_F(LinkRules, DomainCheckKeepsOnlyListedTopLevelDomains) {
  state.FollowExternalURL = true;
  state.DomainCheck = true;
  state.DomainList.Add(".com");
  ConsiderExternalUrl(ctx, "http://host.test/");
  ConsiderExternalUrl(ctx, "http://other.com:8080/");
  EXPECT_EQ(External(), std::vector<std::string>{"http://other.com:8080/"});
}

TEST_F(LinkRules, CollectedExternalUrlsGoToPendingUrlsAndSearchResultsToTheLog) {
  state.ExtractExternalURL = true;
  state.ExtractExternalURL_BaseURL = true;
  ConsiderExternalUrl(ctx, "http://shop.test/a/b.htm");
  ConsiderExternalUrl(ctx, "http://shop.test/c.htm");
  EXPECT_EQ(state.DownloadSession.PendingURLs.ToVector(),
            std::vector<std::string>{"http://shop.test/"});
  EXPECT_EQ(state.SavedUrlCount, 1);
  EXPECT_TRUE(External().empty()) << "collecting alone does not follow";

  state.FollowExternalURL = true;
  state.FromSearchEngines = true;
  state.SearchEngineDomains.Add(".engine.test");
  sink.Memo2.assign(101, "old");
  ConsiderExternalUrl(ctx, "http://www.engine.test/search?q=x");
  ConsiderExternalUrl(ctx, "http://found.test/");
  EXPECT_EQ(External(), std::vector<std::string>{"http://found.test/"});
  EXPECT_EQ(sink.Memo2, std::vector<std::string>{"http://found.test/"});
}

TEST_F(LinkRules, ExternalSitesStopAtTheCapAndCanBeLowered) {
  state.FollowExternalURL = true;
  state.ExternalURL_IgnoreCaseOfURLs = true;
  ConsiderExternalUrl(ctx, "http://Shop.test/Index.htm");
  EXPECT_EQ(External(), std::vector<std::string>{"http://shop.test/index.htm"});
  for (int i = 1; i < 25000; ++i) state.ExternalSiteList.Add("http://s" + std::to_string(i) + ".test/");
  ConsiderExternalUrl(ctx, "http://one-more.test/");
  EXPECT_EQ(state.ExternalSiteList.Count(), 25000u);
  EXPECT_FALSE(state.ExternalSiteList.Contains("http://one-more.test/"));
}

TEST_F(LinkRules, OnePagePerSiteRunsPastTheStartQueueExternalSitesDirectly) {
  state.FollowExternalURL = true;
  state.SpiderExternalURLUnlimited = true;
  state.ProcessOnlyFirstHTMLPage = true;
  state.OnStartSource = false;
  state.ExternalURL_GetBaseURLOnly = true;
  ConsiderExternalUrl(ctx, "http://site.test/deep/page.htm");
  EXPECT_EQ(Queue(), std::vector<std::string>{"http://site.test/"});
  EXPECT_EQ(state.DownloadSession.AllURLList.Count(), 1u);
  EXPECT_TRUE(External().empty());
}

}  // namespace
}  // namespace quarvel::analysis::testing
