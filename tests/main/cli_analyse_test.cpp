/*
 * Runs the analyse command on one saved page and compares its exit status, standard output and
 * error text. Results are tab-separated lines that begin with their kind, such as queue or email,
 * and their order is part of what is checked. The page is read from the test data folder, while
 * --url tells the command which address it came from. Further runs change single values with
 * --set, and each run starts again from the defaults. Wrong arguments must give status 2 and no
 * results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using quarvel::testing::TResult;

// Adds the path of the shared sample page to the command line fixture; files a test needs to
// create go into folder_ instead.
class CliAnalyse : public quarvel::testing::CliTest {
 protected:
  CliAnalyse() : CliTest("analyse") {}
  void SetUp() override {
    CliTest::SetUp();
    page_ = (fs::path(QUARVEL_TEST_DATA_DIR) / "cli_analyse" / "shop.htm").string();
  }

  std::string page_;
};

TEST_F(CliAnalyse, PrintsWhatTheFirstPageOfAStartSiteRunGives) {
  const TResult r = Run({page_, "--url", "http://www.example.com/shop/index.htm"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // Links and addresses come out mixed, as one sequence. An email line carries the page title as
  // its third field.
  EXPECT_EQ(r.Out,
            "queue\thttp://www.example.com/shop/about.htm\n"
            "queue\thttp://www.example.com/products/list.asp?cat=1&p=2\n"
            "queue\thttp://www.example.com/shop/deep/er/page.htm\n"
            "email\tsales@example.com\tExample Shop\n"
            "queue\thttp://www.example.com/shop/news.htm\n"
            "email\tsupport@example.com\tExample Shop\n");
  EXPECT_TRUE(fs::exists(page_)) << "the saved page is left as it was";
}

TEST_F(CliAnalyse, SetChangesTheRunValues) {
  // The doubled backslash passes the two characters \n to the program, which splits the exclude
  // filter into "news" and "about". Both pages leave the queue, and Depth=2 drops deep/er/page.htm
  // as well.
  const TResult r = Run({page_, "--url", "http://www.example.com/shop/index.htm", "--set",
                         "FollowExternalURL=1", "--set", "ExtractExternalURL=1", "--set",
                         "Depth=2", "--set", "Filter_URL_Exclude=news\\nabout"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // friend.test is refused by the built-in domain list; a collected external URL is its base
  // URL, as the dialog's default "保存基本 URL" makes it in a run.
  EXPECT_EQ(r.Out,
            "queue\thttp://www.example.com/products/list.asp?cat=1&p=2\n"
            "saved-url\thttp://partner.com/\n"
            "external\thttp://partner.com/index.htm\n"
            "email\tsales@example.com\tExample Shop\n"
            "email\tsupport@example.com\tExample Shop\n");

  // None of the earlier settings carry over, so about.htm and news.htm are back. DomainCheck=0
  // lets friend.test through, ExtractEmail=0 removes the email lines, and StayWithinFullURL keeps
  // the queue below /shop/, which shuts out /products/list.asp.
  const TResult open = Run({page_, "--url", "http://www.example.com/shop/index.htm", "--set",
                            "FollowExternalURL=1", "--set", "DomainCheck=0", "--set",
                            "ExtractEmail=0", "--set", "MainURL=http://www.example.com/shop/",
                            "--set", "StayWithinFullURL=1"});
  EXPECT_EQ(open.Status, 0) << open.Err;
  EXPECT_EQ(open.Out,
            "queue\thttp://www.example.com/shop/about.htm\n"
            "queue\thttp://www.example.com/shop/deep/er/page.htm\n"
            "external\thttp://partner.com/index.htm\n"
            "external\thttp://friend.test/\n"
            "queue\thttp://www.example.com/shop/news.htm\n");
}

TEST_F(CliAnalyse, BadArgumentsAndUnreadableFilesExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The second case names a folder as the page, which must fail just like a missing file. The last
  // two leave out --url altogether or give it without a value.
  const Case cases[] = {
      {{(folder_ / "missing.htm").string(), "--url", "http://h.test/"}, "cannot read the page file"},
      {{folder_.string(), "--url", "http://h.test/"}, "cannot read the page file"},
      {{page_, "--url", "http://h.test/", "--set", "NoSuchValue=1"}, "unknown run value"},
      {{page_, "--url", "http://h.test/", "--set", "Depth=two"}, "cannot use 'two' for Depth"},
      {{page_}, "PAGEFILE and --url are needed"},
      {{page_, "--url"}, "--url needs a value"},
  };
  for (const Case& c : cases) {
    const TResult r = Run(c.args);
    EXPECT_EQ(r.Status, 2) << c.message;
    // Only a part of the message is compared, so the program may add paths or usage text around
    // it.
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

TEST_F(CliAnalyse, AnEmptyPageGivesNothing) {
  // The temporary stream closes at the end of the statement, so the empty file is on disk before
  // the run.
  std::ofstream(folder_ / "empty.htm") << "";
  const TResult r = Run({(folder_ / "empty.htm").string(), "--url", "http://h.test/"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
}

}  // namespace
