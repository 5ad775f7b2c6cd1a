// Search runs against local "search engines": engine hosts reached through the test server as
// the run's proxy answer every query with a result page built from a template, and the results
// point at other named hosts, so that they carry valid root domains.

#include <algorithm>
#include <set>

#include "run_fixture.h"
#include "settings/search_engines_form.h"

namespace quarvel::e2e {
namespace {

// A result page for the query in the request: the results are the lines of the page text.
const std::string ResultTemplate =
    "<html><head><title>Results for {QUERY}</title></head><body>\n"
    "<h1>{QUERY}</h1>\n"
    "<p><a href=\"http://www.shop-a.com/\">Shop A</a><br>www.shop-a.com/ - 12k - 网页快照</p>\n"
    "<p>Shop B<br>http://www.shop-b.com/index.html - 网页快照</p>\n"
    "<p>About us<br>www.search-one.com/about.html - 网页快照</p>\n"
    "<p>Far away<br>www.outside.zz/ - 网页快照</p>\n"
    "</body></html>\n";

// Gives the text after the first question mark: ".../search?q=hats" becomes "q=hats". An engine
// that carries the keyword in its path has no question mark, and the whole target stands in for
// the query.
std::string QueryOf(const testing::TRecordedRequest& request) {
  const std::size_t query = request.Target.find('?');
  return query == std::string::npos ? request.Target : request.Target.substr(query + 1);
}

// Fills in every marker; the template has two, in the title and the heading. The search starts
// again from the front after each replacement, so the query must not contain the marker itself.
std::string WithQuery(std::string page, const std::string& query) {
  for (std::size_t at; (at = page.find("{QUERY}")) != std::string::npos;) {
    // 7 is the length of "{QUERY}".
    page.replace(at, 7, query);
  }
  return page;
}

// Puts three engines and the sites of their results behind one proxy, whose request log then
// covers both. The engines' answers are made per request by a function, while the result sites are
// files on disk.
class SearchEngineTest : public ProxiedRunTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the lines below need the window and the temporary folder it
    // makes.
    ProxiedRunTest::SetUp();
    for (const char* host : {"www.search-one.com", "find.engine-two.org", "www.three.net"}) {
      proxy.ServeHostPages(host, [](const testing::TRecordedRequest& request) {
        return WithQuery(ResultTemplate, QueryOf(request));
      });
    }
    // The three addresses place the keyword differently: at the end of the query string, before
    // another parameter, and inside the path.
    main->SearchEnginesForm->UseEngines(
        {{"One", "http://www.search-one.com/search?q={SEARCH_KEYWORD}", true},
         {"Two", "http://find.engine-two.org/?k={SEARCH_KEYWORD}&n=10", true},
         {"Three", "http://www.three.net/results/{SEARCH_KEYWORD}/", true}});
    HostPage("www.shop-a.com", "index.html", "sales@shop-a.com");
    HostPage("www.shop-b.com", "index.html", "info@shop-b.com");
    // This page and the next belong to results the run must leave out. They have addresses of
    // their own, so a wrong visit could also show in the e-mail file.
    HostPage("www.search-one.com", "about.html", "about@search-one.com");
    HostPage("www.outside.zz", "index.html", "far@outside.zz");
  }

  // Keywords and domains are lists whose entries are separated by a backslash and an n, two
  // characters, not a real line break. Callers change a default by appending another pair for the
  // same component.
  TValues Search(const std::string& keywords) const {
    TValues values{{"optSearchEngines", "1"},
                   {"memKeywords", keywords},
                   {"cboSaveFolder", RunFolder()},
                   {"memDomainList", ".com\\n.org\\n.net"},
                   {"optSaveEMailsLineByLine", "1"},
                   {"txtMaximumThreads", "3"},
                   {"txtContactSearchAddress", ""}};
    const TValues proxied = ThroughProxy();
    values.insert(values.end(), proxied.begin(), proxied.end());
    return values;
  }

  // The absolute URLs the proxy was asked for, in arrival order, on these hosts.
  std::vector<std::string> UrlsRequestedOn(const std::set<std::string>& hosts) const {
    std::vector<std::string> urls;
    for (const auto& request : proxy.Requests()) {
      // A client sends a proxy the absolute URL of a plain HTTP request, so Target already
      // includes the host and can be compared as it is.
      if (hosts.contains(request.Host)) urls.push_back(request.Target);
    }
    return urls;
  }
  // Takes in every request to an engine host, not just searches, so a visit to an engine's own
  // page would upset the comparisons and counts made with it.
  std::vector<std::string> Queries() const {
    return UrlsRequestedOn({"www.search-one.com", "find.engine-two.org", "www.three.net"});
  }
};

// With one download at a time the proxy sees the queries in the order the run queued them:
// keyword by keyword, each in the engines' order.
TEST_F(SearchEngineTest, TheQueriesGoOutKeywordByKeywordInTheEnginesOrder) {
  TValues values = Search("red shoes\\nhats");
  // Comes after the 3 set by Search, and the dialog takes the values in order, so 1 is what the
  // run uses.
  values.push_back({"txtMaximumThreads", "1"});
  StartAndFinish(values);

  // Two keywords on three engines make six queries, and the space in "red shoes" travels as a plus
  // sign.
  EXPECT_EQ(Queries(), (std::vector<std::string>{"http://www.search-one.com/search?q=red+shoes",
                                                 "http://find.engine-two.org/?k=red+shoes&n=10",
                                                 "http://www.three.net/results/red+shoes/",
                                                 "http://www.search-one.com/search?q=hats",
                                                 "http://find.engine-two.org/?k=hats&n=10",
                                                 "http://www.three.net/results/hats/"}));
}

TEST_F(SearchEngineTest, ResultsBecomeExternalSitesButNotTheEnginesOwnNorOutsideTheDomainList) {
  StartAndFinish(Search("red shoes\\nhats"));

  // Three downloads at once: the order in which the queries reach the proxy is the order the
  // connections got through, so only the queries themselves are compared here.
  const std::vector<std::string> queries = Queries();
  EXPECT_EQ(std::set<std::string>(queries.begin(), queries.end()),
            (std::set<std::string>{"http://www.search-one.com/search?q=red+shoes",
                                   "http://find.engine-two.org/?k=red+shoes&n=10",
                                   "http://www.three.net/results/red+shoes/",
                                   "http://www.search-one.com/search?q=hats",
                                   "http://find.engine-two.org/?k=hats&n=10",
                                   "http://www.three.net/results/hats/"}));
  // The set above would hide a query sent twice; the count of six rules that out.
  EXPECT_EQ(queries.size(), 6u);
  EXPECT_LE(proxy.MaxConcurrent(), 3);

  const std::vector<std::string> hosts = HostsRequested();
  // All six result pages name both shops, yet each host is asked exactly once, so repeated results
  // must collapse into one visit.
  EXPECT_EQ(std::count(hosts.begin(), hosts.end(), "www.shop-a.com"), 1);
  EXPECT_EQ(std::count(hosts.begin(), hosts.end(), "www.shop-b.com"), 1);
  // The domain list holds .com, .org and .net, so a host under .zz is dropped before any request
  // is made.
  EXPECT_EQ(std::count(hosts.begin(), hosts.end(), "www.outside.zz"), 0);
  EXPECT_TRUE(proxy.RequestsTo("/about.html").empty());
  // The shops may finish in either order, so the file is searched for each address instead of
  // being compared as a whole.
  const std::string emails = EmailFile();
  EXPECT_NE(emails.find("sales@shop-a.com\r\n"), std::string::npos) << emails;
  EXPECT_NE(emails.find("info@shop-b.com\r\n"), std::string::npos) << emails;
  EXPECT_TRUE(Engine().Completed());
}

TEST_F(SearchEngineTest, ARunThatOnlyCollectsUrlsEndsAfterItsResultPages) {
  TValues values = Search("red shoes");
  // With address extraction off and the URL list on, the results are only written down, so the run
  // has nothing left to download after the result pages.
  values.insert(values.end(), {{"chkSaveExternalURLList", "1"}, {"chkExtractEmail", "0"}});
  StartAndFinish(values);

  EXPECT_EQ(Queries().size(), 3u);
  // One keyword on three engines gives three queries; an equal total means that no other host was
  // contacted.
  EXPECT_EQ(proxy.Requests().size(), 3u) << "no site of the results is visited";
  const std::string urls = ReadFile(State().DownloadSession.SaveInFolder + "URL.txt");
  EXPECT_NE(urls.find("http://www.shop-a.com/\r\n"), std::string::npos) << urls;
  // The result page gave this site as /index.html, but the list holds its root address.
  EXPECT_NE(urls.find("http://www.shop-b.com/\r\n"), std::string::npos) << urls;
  EXPECT_EQ(urls.find("search-one"), std::string::npos) << urls;
  EXPECT_EQ(urls.find("outside"), std::string::npos) << urls;
  EXPECT_TRUE(Engine().Completed());
}

TEST_F(SearchEngineTest, AChineseKeywordReachesTheEngineAsItsUtf8PercentEncoding) {
  // Replaces the three engines of SetUp with one, so a single query is expected.
  main->SearchEnginesForm->UseEngines(
      {{"One", "http://www.search-one.com/search?q={SEARCH_KEYWORD}", true}});
  TValues values = Search("红鞋 sale");
  values.insert(values.end(), {{"chkSaveExternalURLList", "1"}, {"chkExtractEmail", "0"}});
  StartAndFinish(values);

  // Each of the two characters takes three UTF-8 bytes, hence six percent escapes: E7 BA A2 and E9
  // 9E 8B. The space still becomes a plus sign.
  EXPECT_EQ(Queries(), std::vector<std::string>{
                           "http://www.search-one.com/search?q=%E7%BA%A2%E9%9E%8B+sale"});
}

// The intelligent mode asks the contact service once per host (named without "www.") and
// queues at most five of its results, all on that host.
TEST_F(SearchEngineTest, TheIntelligentModeAsksForEachHostsContactPagesOnce) {
  proxy.ServeHostPages("www.contacts.com", [](const testing::TRecordedRequest& request) {
    const std::size_t site = request.Target.find("site:");
    const std::size_t tail = request.Target.find("&btnG=");
    const std::string host = request.Target.substr(site + 5, tail - site - 5);
    std::string page = "<html><body>\n";
    // Seven results on the host alternate with seven on a foreign one. If the foreign ones used up
    // places, the first five results would hold only three of the host's pages, so finding five
    // visited shows that they do not count.
    for (int i = 1; i <= 7; ++i) {
      page += "<p>www." + host + "/contact" + std::to_string(i) + ".html - 网页快照</p>\n";
      page += "<p>www.elsewhere.com/contact" + std::to_string(i) + ".html - 网页快照</p>\n";
    }
    return page + "</body></html>\n";
  });
  // All seven pages exist, so a missing sixth address points to the limit and not to a missing
  // file.
  for (int i = 1; i <= 7; ++i) {
    HostPage("www.shop-a.com", "contact" + std::to_string(i) + ".html",
             "c" + std::to_string(i) + "@shop-a.com");
  }
  main->SearchEnginesForm->UseEngines(
      {{"One", "http://www.search-one.com/search?q={SEARCH_KEYWORD}", true}});
  TValues values = Search("red shoes");
  // Overrides the contact address set by Search, which turns the contact queries on for this test.
  values.push_back({"txtContactSearchAddress", "http://www.contacts.com/"});
  StartAndFinish(values);

  std::vector<std::string> contacts = UrlsRequestedOn({"www.contacts.com"});
  // The two shops are handled side by side, so their contact queries can arrive in either order.
  std::sort(contacts.begin(), contacts.end());
  EXPECT_EQ(contacts,
            (std::vector<std::string>{
                "http://www.contacts.com/search?q=+contact+OR+email+site:shop-a.com"
                "&btnG=Google+Search",
                "http://www.contacts.com/search?q=+contact+OR+email+site:shop-b.com"
                "&btnG=Google+Search"}));
  const std::vector<std::string> shopA = UrlsRequestedOn({"www.shop-a.com"});
  // The shop's start page is requested on this host too; counting only the contact paths leaves it
  // out.
  EXPECT_EQ(std::count_if(shopA.begin(), shopA.end(),
                          [](const std::string& url) {
                            return url.find("/contact") != std::string::npos;
                          }),
            5);
  EXPECT_TRUE(UrlsRequestedOn({"www.elsewhere.com"}).empty());
  const std::string emails = EmailFile();
  // The fifth address present and the sixth absent show that the limit keeps the first results in
  // page order.
  EXPECT_NE(emails.find("c5@shop-a.com\r\n"), std::string::npos) << emails;
  EXPECT_EQ(emails.find("c6@shop-a.com"), std::string::npos) << emails;
}

}  // namespace
}  // namespace quarvel::e2e
