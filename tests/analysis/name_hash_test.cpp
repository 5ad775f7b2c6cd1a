// NameHash: the product of the byte codes in 80-bit extended precision, in general format.
// The expected texts were worked out with exact integer arithmetic rounded to a 64-bit
// mantissa after each step; the last two differ from both double precision and exact products.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/name_hash.h"

namespace quarvel::analysis {
namespace {

TEST(NameHash, WritesTheExtendedProductInGeneralFormat) {
  TNameTexts texts;
  const std::pair<std::string, std::string> cases[] = {
      {"", "1"},
      {"a", "97"},
      {"ab", "9506"},
      {"dir", "1197000"},
      {"zzzzzzz", "402271083010688"},  // 15 digits: still without exponent
      {"zzzzzzzz", "4.90770721273039E16"},
      {"www.example.com", "6.68659813478442E29"},
      {"dir_page_id=5&x=1", "5.64905076847689E32"},
      {std::string(70, 'z'), "1.10965544163784E146"},
      {"jwoeftfnzfctgbrdvmxcibssdxmt", "9.74027614593179E56"},      // double: ...178
      {"phuecxocuzgny.trfeacomuzejevjalm", "5.64412954276861E64"},  // exact: ...862
      {std::string("\0abc", 4), "0"},
  };
  for (const auto& [text, hash] : cases) EXPECT_EQ(NameHash(text, texts), hash) << text;
}

TEST(NameHash, DependsOnlyOnWhichBytesTheNameHolds) {
  TNameTexts texts;
  EXPECT_EQ(NameHash("dir_page", texts), NameHash("page_dir", texts));
  EXPECT_NE(NameHash("dir_page", texts), NameHash("dir_pagf", texts));
  // Bytes of 128 or more count with their unsigned code.
  EXPECT_EQ(NameHash("\xE4", texts), "228");
}

// Texts are kept for products met before: asked again, in another order and after many other
// names, every name keeps its text; products of one mantissa (powers of two) stay apart.
TEST(NameHash, KeepsTheTextOfEveryProductItMeetsAgain) {
  TNameTexts texts;
  std::vector<std::string> names = {" ", "@", "@@", "@@@", " @", std::string(40, '@')};
  for (int i = 0; i < 40000; ++i) names.push_back("page" + std::to_string(i) + ".x");
  std::vector<std::string> first;
  for (const std::string& name : names) first.push_back(NameHash(name, texts));
  EXPECT_EQ(first[0], "32");
  EXPECT_EQ(first[1], "64");
  EXPECT_EQ(first[2], "4096");
  EXPECT_EQ(first[3], "262144");
  EXPECT_EQ(first[4], "2048");
  EXPECT_EQ(first[5], "1.76684706477838E72");
  for (std::size_t i = names.size(); i-- > 0;) {
    EXPECT_EQ(NameHash(names[i], texts), first[i]) << names[i];
  }
  std::string appended = "x";
  AppendNameHash("ab", appended, texts);
  EXPECT_EQ(appended, "x9506");
}

TEST(NameHash, NamesAProductBeyondTheRangeInsteadOfFailing) {
  TNameTexts texts;
  EXPECT_EQ(NameHash(std::string(3000, '\xFF'), texts), "INF");
}

}  // namespace
}  // namespace quarvel::analysis
