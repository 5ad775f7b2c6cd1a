// The string helpers: case-blind tests, LastPos, replacement, stripping, line lists.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/text_utils.h"

namespace quarvel::base {
namespace {

TEST(LastPos, FindsTheLastOccurrenceStartingAtOrBeforeStart) {
  // Positions count from one and 0 means no match, so "/" in "a/b/c" is found at 4. The start is
  // such a position too: from 3 the search passes over the slash at 4 and gives 2. A start of -1
  // or one past the end takes in the whole text, and letter case is ignored.
  struct Case {
    const char* sub;
    const char* s;
    std::ptrdiff_t start;
    std::size_t expected;
  };
  const Case cases[] = {
      {"/", "a/b/c", -1, 4}, {"/", "a/b/c", 3, 2},  {"AB", "xab", -1, 2},
      {"/", "a/b/c", 1, 0},  {"x", "", -1, 0},      {"abc", "ab", -1, 0},
      {"b", "abab", 99, 4},  {"ab", "abab", 3, 3},  {"/", "a/b/c", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastPos(c.sub, c.s, c.start), c.expected) << c.sub << " in " << c.s << " @" << c.start;
  }
}

TEST(TextTests, IgnoreCaseOfAsciiLettersOnly) {
  EXPECT_TRUE(SameTextA("Example.COM", "example.com"));
  EXPECT_FALSE(SameTextA("\xC3\xA4", "\xC3\x84"));  // only A to Z fold
  EXPECT_TRUE(StartsWithText("HTTP://x", "http://"));
  // An empty prefix, suffix or part matches nothing here, unlike the starts_with of std::string.
  EXPECT_FALSE(StartsWithText("http://x", ""));
  EXPECT_FALSE(StartsWithText("ht", "http"));
  EXPECT_TRUE(EndsWithText("Page.HTM", ".htm"));
  EXPECT_FALSE(EndsWithText("x", ""));
  EXPECT_TRUE(ContainsText("a MailTo:b", "mailto:"));
  EXPECT_FALSE(ContainsText("abc", ""));
}

TEST(ReplaceAll, ScansLeftToRightWithoutReexaminingReplacements) {
  // The last argument asks for an exact match of case: with false "x" finds the "X", with true the
  // text stays as it is.
  EXPECT_EQ(ReplaceAll("aXa", "x", "yy", false), "ayya");
  EXPECT_EQ(ReplaceAll("aXa", "x", "yy", true), "aXa");
  // The replacement contains the pattern, so a scan that read its own output again would not end.
  // Three letters become six.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa", true), "aaaaaa");
  EXPECT_EQ(ReplaceAll("sales&#64;x &#64;", "&#64;", "@", false), "sales@x @");
  EXPECT_EQ(ReplaceAll("abab", "aba", "-", true), "-b");
  EXPECT_EQ(ReplaceAll("abc", "", "-", true), "abc");
  EXPECT_EQ(ReplaceChar("a/b/c", '/', '_'), "a_b_c");
  EXPECT_EQ(SlashToBackslash("a/b"), "a\\b");
  EXPECT_EQ(BackslashToSlash("a\\b"), "a/b");
}

TEST(StripLeading, RemovesThePrefixAsOftenAsItStands) {
  EXPECT_EQ(StripLeading("WWW.www.example.com", "www."), "example.com");
  EXPECT_EQ(StripLeading("example.com", "www."), "example.com");
  EXPECT_EQ(StripLeading("abc", ""), "abc");
}

TEST(Trim, DropsBlanksAtBothEnds) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
}

TEST(StringListText, EndsEveryLineWithCrLfAndStopsAtNul) {
  EXPECT_EQ(StringListText(""), "");
  EXPECT_EQ(StringListText("a"), "a\r\n");
  EXPECT_EQ(StringListText("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd\r\n");
  // The first CR ends "a" by itself; the CR LF after it ends a second, empty line.
  EXPECT_EQ(StringListText("a\r\r\n"), "a\r\n\r\n");
  EXPECT_EQ(StringListText("\n"), "\r\n");
  // The explicit length of 9 carries the text past the NUL, which a plain literal would cut off;
  // "ef" must still be left out.
  EXPECT_EQ(StringListText(std::string("ab\ncd\0ef\n", 9)), "ab\r\ncd\r\n");
}

TEST(StringListText, ItsLengthIsKnownWithoutMakingIt) {
  std::mt19937 random(5);
  // The length of 6 keeps the trailing NUL in the alphabet. LF stands in it twice, so CR LF pairs
  // and empty lines come up often.
  const std::string alphabet("ab\r\n\n\0", 6);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t i = random() % 40; i > 0; --i) text += alphabet[random() % alphabet.size()];
    ASSERT_EQ(StringListTextLength(text), StringListText(text).size()) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace quarvel::base
