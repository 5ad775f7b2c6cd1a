// quarvel-cli filter: a list file sorted by the filter tool's options, kept and skipped rows
// written in the form the tool saves them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using quarvel::testing::ReadAll;
using quarvel::testing::TResult;

// Gives each test a small list file and a program folder of its own, so that no options file from
// elsewhere takes part.
class CliFilter : public quarvel::testing::CliTest {
 protected:
  CliFilter() : CliTest("filter") {}
  void SetUp() override {
    CliTest::SetUp();
    // The program folder, where the tool's own options file would be.
    const char* home = std::getenv("QUARVEL_HOME");
    // Copied into a string because the setenv below may make the pointer from getenv invalid.
    savedHome_ = home ? home : "";
    setenv("QUARVEL_HOME", folder_.c_str(), 1);
    // The rows differ on purpose: the address stands first or second, one repeats in capitals, one
    // has no address at all, and one has neither URL nor text.
    list_ = Write("list.csv",
                  "Contact us,info@shop.com,http://www.shop.com/\r\n"
                  "INFO@shop.com,http://www.shop.com/b.htm,\"Shop, Ltd\"\r\n"
                  "a line without address\r\n"
                  "sales@shop.com,http://www.shop.com/c.htm\r\n"
                  "bob@other.com\r\n");
  }
  void TearDown() override {
    // The variable belongs to the whole process, so it is put back for the tests that follow.
    setenv("QUARVEL_HOME", savedHome_.c_str(), 1);
    CliTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the \r\n line ends as written on every platform, and the temporary stream
    // is closed before the path is returned.
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return (folder_ / name).string();
  }

  std::string savedHome_;
  std::string list_;
};

TEST_F(CliFilter, KeptRowsGoToStandardOutputWithTheDefaultOptions) {
  const TResult r = Run({list_});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // Kept rows are brought into one order: address, URL, remaining text. Missing fields stay empty
  // between their commas, and "Contact us" comes out as "Contact;us".
  EXPECT_EQ(r.Out,
            "info@shop.com,http://www.shop.com/,Contact;us\r\n"
            "sales@shop.com,http://www.shop.com/c.htm,\r\n"
            "bob@other.com,,\r\n");
  EXPECT_EQ(r.Err, "kept 3, skipped 1\n");
}

TEST_F(CliFilter, TakesTheOptionsFileAndWritesBothLists) {
  // One address per domain is wanted, with "sales" preferred. At shop.com sales therefore wins
  // although info comes first in the list.
  const std::string options = Write("options.txt",
                                    "object TOptions\r\n"
                                    "  NoDuplicateDomains = True\r\n"
                                    "  Preference = True\r\n"
                                    "  RemoveDuplicates = True\r\n"
                                    "  PreferencesList.Strings = (\r\n"
                                    "    'sales')\r\n"
                                    "end\r\n");
  const std::string kept = (folder_ / "kept.txt").string();
  const std::string skipped = (folder_ / "skipped.txt").string();
  const TResult r = Run({list_, "--options", options, "--kept", kept, "--skipped", skipped});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(ReadAll(kept),
            "sales@shop.com,http://www.shop.com/c.htm,\r\n"
            "bob@other.com,,\r\n");
  // A skipped row keeps its own fields and gains the reason as a last quoted field, here a
  // repeated address and a preferred one already found.
  EXPECT_EQ(ReadAll(skipped),
            "INFO@shop.com,http://www.shop.com/b.htm,\"Shop, Ltd\",\"重复的 E-mail\"\r\n"
            "info@shop.com,http://www.shop.com/,Contact;us,\"已找到优先选择 "
            "(sales@shop.com)\"\r\n");

  // The tool's own options file beside the program is the default.
  fs::copy_file(options, folder_ / "EmailFilter.txt");
  const TResult own = Run({list_});
  // Without --kept the same rows go to standard output, so both ways can be compared directly.
  EXPECT_EQ(own.Out, ReadAll(kept));
}

TEST_F(CliFilter, BadArgumentsAndUnreadableFilesExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The last case asks for a kept file in a folder that does not exist, so it is the writing that
  // fails and not the reading.
  const Case cases[] = {
      {{}, "LISTFILE is needed"},
      {{list_, "--kept"}, "--kept needs a file name"},
      {{list_, "--sort"}, "unknown argument '--sort'"},
      {{(folder_ / "missing.csv").string()}, "missing.csv"},
      {{list_, "--options", (folder_ / "none.txt").string()}, "no options file"},
      {{list_, "--kept", (folder_ / "no" / "kept.txt").string()}, "kept.txt"},
  };
  for (const Case& c : cases) {
    const TResult r = Run(c.args);
    EXPECT_EQ(r.Status, 2) << c.message;
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    // Nothing may reach standard output on failure, or a caller could take it for a filtered list.
    EXPECT_EQ(r.Out, "");
  }
}

// An options file given on the command line is the user's rules: one that does not read whole
// refuses the run instead of filtering by the defaults.
TEST_F(CliFilter, OptionsFileThatDoesNotReadIsRefusedWithTheReason) {
  fs::create_directories(folder_ / "folder.txt");
  struct Case {
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {Write("empty.txt", ""), "a name was expected"},
      {Write("cut.txt", "object TOptions\r\n  NoDuplicateDomains = True\r\n  RemoveDu"),
       "was expected"},
      {Write("open.txt", "object TOptions\r\n  MailServicesList.Strings = (\r\n    'a.com"),
       "a string does not end"},
      {Write("other.txt", "object TOptions\r\n  KeepAll = True\r\nend\r\n"),
       "unknown property KeepAll"},
      {Write("binary.txt", std::string("\x89PNG\r\n\x1a\n\0\0", 10)), "was expected"},
      {(folder_ / "folder.txt").string(), "Is a directory"},
  };
  for (const Case& c : cases) {
    const TResult r = Run({list_, "--options", c.file});
    EXPECT_EQ(r.Status, 2) << c.file << ": " << r.Err;
    EXPECT_NE(r.Err.find(c.file), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.reason), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "") << c.file;
  }
}

}  // namespace
