// TURL: how a URL is split into its parts, including the odd cases crawled pages produce.
#include <gtest/gtest.h>

#include "analysis/url_model.h"

namespace quarvel::analysis {
namespace {

struct SplitCase {
  const char* url;
  const char* scheme;
  const char* user;
  const char* password;
  const char* host;
  const char* port;
  const char* dir;
  const char* doc;
  const char* query;
  const char* fragment;
};

class SetUrlSplits : public testing::TestWithParam<SplitCase> {};

TEST_P(SetUrlSplits, IntoItsParts) {
  const SplitCase& c = GetParam();
  const TURL url(c.url);
  EXPECT_EQ(url.Scheme, c.scheme);
  EXPECT_EQ(url.AuthUser, c.user);
  EXPECT_EQ(url.AuthPassword, c.password);
  EXPECT_EQ(url.Host, c.host);
  EXPECT_EQ(url.Port, c.port);
  EXPECT_EQ(url.Dir, c.dir);
  EXPECT_EQ(url.Doc, c.doc);
  EXPECT_EQ(url.Query, c.query);
  EXPECT_EQ(url.Fragment, c.fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, SetUrlSplits,
    testing::Values(
        SplitCase{"http://u:p@www.example.com:8080/d1/d2/page.asp?x=1#top", "http", "u", "p",
                  "www.example.com", "8080", "/d1/d2/", "page.asp", "?x=1", "top"},
        // No "://": a relative URL keeps the host text in the folder.
        SplitCase{"www.example.com/dir/page.htm", "", "", "", "", "", "www.example.com/dir/",
                  "page.htm", "", ""},
        SplitCase{"http://host", "http", "", "", "host", "", "/", "", "", ""},
        // '=' starts the query when there is no '?'.
        SplitCase{"http://host/list=5/x", "http", "", "", "host", "", "/", "list", "=5/x", ""},
        // A password without a user is ignored.
        SplitCase{"http://:pw@host/", "http", "", "", "host", "", "/", "", "", ""},
        SplitCase{"http://user@host/a/", "http", "user", "", "host", "", "/a/", "", "", ""},
        SplitCase{"http://h\\a\\b.htm#sec", "http", "", "", "h", "", "/a/", "b.htm", "", "sec"},
        // The '/' inside the query does not end the folder.
        SplitCase{"http://h/d/p.asp?u=/x/y", "http", "", "", "h", "", "/d/", "p.asp", "?u=/x/y",
                  ""},
        SplitCase{"page.htm#frag", "", "", "", "", "", "", "page.htm#frag", "", ""},
        SplitCase{"list.asp?id=3#end", "", "", "", "", "", "", "list.asp", "?id=3", "end"},
        SplitCase{"", "", "", "", "", "", "", "", "", ""}));

TEST(SetUrl, ClearsEveryFieldOfTheLastUrlAndKeepsTheSlashesTurned) {
  TURL url("http://a:b@h:81/x/y.htm?q=1#f");
  url.SetUrl("rel\\doc.htm");
  EXPECT_EQ(url.Url, "rel/doc.htm");
  EXPECT_EQ(url.Scheme, "");
  EXPECT_EQ(url.Host, "");
  EXPECT_EQ(url.Port, "");
  EXPECT_EQ(url.AuthUser, "");
  EXPECT_EQ(url.Query, "");
  EXPECT_EQ(url.Fragment, "");
  EXPECT_EQ(url.Dir, "rel/");
  EXPECT_EQ(url.Doc, "doc.htm");
}

// The server credentials may only go where the client really connects: the authority ends at
// '/', '?' or '#', and user information names no host.
TEST(ServerAddress, IsWhatTheClientConnectsTo) {
  struct Case {
    const char* url;
    const char* host;
    const char* port;
  };
  for (const Case& c : {Case{"http://Shop.COM/x", "shop.com", ""},
                        Case{"http://shop.com:8080", "shop.com", "8080"},
                        Case{"http://u:p@shop.com/", "shop.com", ""},
                        Case{"http://127.0.0.1:1@127.0.0.2:2/u.html", "127.0.0.2", "2"},
                        Case{"http://evil.test?x@shop.com/", "evil.test", ""},
                        Case{"http://evil.test#@shop.com/", "evil.test", ""},
                        Case{"page.htm?u=http://a@shop.com/", "", ""}}) {
    const TServerAddress server = ServerAddressOf(c.url);
    EXPECT_EQ(server.Host, c.host) << c.url;
    EXPECT_EQ(server.Port, c.port) << c.url;
  }
}

TEST(ServerAddress, SameServerIsTheHostOrItsWwwTwinOnTheSamePort) {
  struct Case {
    const char* url;
    bool same;
  };
  for (const Case& c : {Case{"http://shop.com/a.html", true}, Case{"http://www.shop.com/", true},
                        Case{"http://SHOP.com:80/", true}, Case{"http://shop.com:8080/", false},
                        Case{"http://shwww.op.com/x.html", false},
                        Case{"http://www.www.shop.com/", false},
                        Case{"http://shop.com.evil.net/", false},
                        Case{"http://shop.com@evil.net/", false},
                        Case{"http://evil.net?@shop.com/", false}, Case{"shop.com/", false}}) {
    EXPECT_EQ(IsSameServer(c.url, "http://shop.com/"), c.same) << c.url;
  }
}

TEST(UserInfo, IsTakenOutOfTheAddressAndDecoded) {
  std::string user, password;
  EXPECT_EQ(SplitUserInfo("http://me:p%40ss@shop.com/a/", user, password), "http://shop.com/a/");
  EXPECT_EQ(user, "me");
  EXPECT_EQ(password, "p@ss");
  EXPECT_EQ(SplitUserInfo("http://shop.com/?mail=a@b.com", user, password),
            "http://shop.com/?mail=a@b.com");
  EXPECT_EQ(user, "");
  EXPECT_EQ(password, "");
  EXPECT_EQ(WithoutUserInfo("http://only@shop.com"), "http://shop.com");
}

TEST(SplitAt, TakesTheHeadAndLeavesTheRest) {
  std::string s = "a:b:c";
  EXPECT_EQ(SplitAt(s, ":"), "a");
  EXPECT_EQ(s, "b:c");
  std::string none = "abc";
  EXPECT_EQ(SplitAt(none, ":"), "abc");
  EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace quarvel::analysis
