#include "base/byte_search.h"
#include "base/byte_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/text_compare.h"

namespace quarvel::base {
namespace {

// The plain definition both searches must agree with, position by position.
std::size_t Naive(std::string_view s, std::string_view sub, std::size_t from, bool folded) {
  if (sub.empty()) return std::string_view::npos;
  for (std::size_t i = from; i + sub.size() <= s.size(); ++i) {
    const std::string_view window = s.substr(i, sub.size());
    if (folded ? SameTextAnsi(window, sub) : window == sub) return i;
  }
  return std::string_view::npos;
}

TEST(ByteSearch, CasesAtTheEdgesOfTheBlocks) {
  const std::string page = std::string(40, 'x') + "Location.HREF" + std::string(3, 'y') + "@";
  struct TCase {
    std::string_view Sub;
    std::size_t From;
    std::size_t Exact;
    std::size_t Folded;
  };
  const TCase cases[] = {
      {"location.href", 0, std::string_view::npos, 40},
      {"Location.HREF", 0, 40, 40},
      {"Location.HREF", 41, std::string_view::npos, std::string_view::npos},
      {"@", 0, 56, 56},                     // the last byte of the text
      {"yy@", 0, 54, 54},                   // a match that ends the text
      {"xL", 0, 39, 39},                    // two characters, no middle
      {"X", 0, std::string_view::npos, 0},  // one letter in either case
      {"", 0, std::string_view::npos, std::string_view::npos},
      {std::string_view(page), 0, 0, 0},     // the whole text
      {std::string_view(page), 1, std::string_view::npos, std::string_view::npos},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FindBytes(page, c.Sub, c.From), c.Exact) << c.Sub << " from " << c.From;
    EXPECT_EQ(FindFolded(page, c.Sub, c.From), c.Folded) << c.Sub << " from " << c.From;
  }
}

// Bytes that the folding must leave alone: '@' and '`' sit next to the letters, 0xC0 and 0xE0
// (a GB18030 lead byte, "à" in Latin-1) differ from each other by the same 0x20. Blanks make
// the search look at other characters than the first and the last.
// A search whose test reads the next byte too: the first c before a '.'.
std::size_t FindPairOf(std::string_view s, char c, std::size_t from) {
  return FindFirstWhere(
      s, from, 1,
      [c](const char* at) {
        return HitBits((LoadBlock(at) == Splat(static_cast<unsigned char>(c))) &
                       (LoadBlock(at + 1) == Splat('.')));
      },
      [&](std::size_t i) { return s[i] == c && i + 1 < s.size() && s[i + 1] == '.'; });
}

TEST(ByteSearch, AgreesWithThePlainSearchOnRandomTexts) {
  const std::string alphabet = "aAbB@`[{. \xC0\xE0";
  std::mt19937 random(7);
  const auto text = [&](std::size_t length) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i) t += alphabet[random() % alphabet.size()];
    return t;
  };
  for (int round = 0; round < 4000; ++round) {
    const std::string s = text(random() % 200);
    const std::string sub = text(1 + random() % 4);
    const std::size_t from = random() % (s.size() + 2);
    ASSERT_EQ(FindBytes(s, sub, from), Naive(s, sub, from, false)) << s << " / " << sub;
    ASSERT_EQ(FindFolded(s, sub, from), Naive(s, sub, from, true)) << s << " / " << sub;
    ASSERT_EQ(CountByte(s, sub[0]), static_cast<std::size_t>(std::count(s.begin(), s.end(), sub[0])));
    ASSERT_EQ(HoldsAnyOf(s, sub), s.find_first_of(sub) != std::string::npos) << s << " / " << sub;
    ASSERT_EQ((FindFirstOf<'a', '@', '\xE0'>(s, from)), s.find_first_of("a@\xE0", from)) << s;
    ASSERT_EQ(FindPairOf(s, sub[0], from), s.find(std::string{sub[0], '.'}, from))
        << s << " / " << sub;
  }
}

// Long enough for the counters of the count to be added up several times on the way.
TEST(ByteSearch, CountsOverLongTexts) {
  std::string text;
  for (int i = 0; i < 10007; ++i) text += i % 3 == 0 ? '\n' : 'a';
  EXPECT_EQ(CountByte(text, '\n'), 3336u);
  EXPECT_EQ(CountByte(text, 'a'), 6671u);
  EXPECT_EQ(CountByte(text, 'b'), 0u);
}

}  // namespace
}  // namespace quarvel::base
