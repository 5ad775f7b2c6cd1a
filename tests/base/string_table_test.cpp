#include "base/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace quarvel::base {
namespace {

TEST(StringTableTest, EveryTextOfEverySpaceKeepsItsOwnValue) {
  TStringTable<std::string> table;
  // Empty texts, prefixes of each other and texts of every length up to several words, in two
  // spaces: far more than the first slots hold.
  const std::string letters(64, 'a');
  const auto text = [&](int k) { return letters.substr(0, k % 50) + std::to_string(k / 50); };
  constexpr int Count = 3000;
  EXPECT_EQ(table.Find({0, ""}), nullptr);
  for (int k = 0; k < Count; ++k) {
    for (std::uint32_t space : {0u, 7u}) {
      const std::string value = std::to_string(space) + ":" + text(k);
      EXPECT_EQ(table.Add({space, text(k)}, value), value);
    }
  }
  table.Add({3, ""}, "empty");
  EXPECT_EQ(table.Size(), 2u * Count + 1);
  for (int k = 0; k < Count; ++k) {
    for (std::uint32_t space : {0u, 7u}) {
      const std::string* found = table.Find({space, text(k)});
      ASSERT_NE(found, nullptr) << text(k);
      EXPECT_EQ(*found, std::to_string(space) + ":" + text(k));
    }
    EXPECT_EQ(table.Find({1, text(k)}), nullptr);
    EXPECT_EQ(table.Find({0, text(k) + "!"}), nullptr);
  }
  EXPECT_EQ(*table.Find({3, ""}), "empty");
  EXPECT_EQ(table.Find({0, ""}), nullptr);
}

TEST(StringTableTest, ATableWithTheRoomOfAnotherHoldsNoneOfItsEntries) {
  TStringTable<int> full;
  for (int k = 0; k < 2000; ++k) full.Add({1, std::to_string(k)}, k);
  TStringTable<int> table;
  table.Reserve(full.Room());
  EXPECT_EQ(table.Size(), 0u);
  for (int k = 0; k < 2000; ++k) EXPECT_EQ(table.Find({1, std::to_string(k)}), nullptr) << k;
  for (int k = 0; k < 3000; ++k) table.Add({1, std::to_string(k)}, -k);
  for (int k = 0; k < 3000; ++k) EXPECT_EQ(*table.Find({1, std::to_string(k)}), -k) << k;
  EXPECT_EQ(*full.Find({1, "5"}), 5);
}

TEST(TextHashTest, ReadsEveryByteOfTheTextAndNothingPastIt) {
  const std::string bytes = "http://www.example.com/docs/admin-guide/index.html#top";
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::string_view text = std::string_view(bytes).substr(0, n);
    // What follows the text in memory changes nothing; one more byte, even a NUL, does.
    std::string other(text);
    other.append(16, '\0');
    EXPECT_EQ(TextHash(text, 1), TextHash(std::string_view(other).substr(0, n), 1)) << n;
    EXPECT_NE(TextHash(text, 1), TextHash(std::string_view(other).substr(0, n + 1), 1)) << n;
    // Every byte of it counts, and so does the seed.
    for (std::size_t k = 0; k < n; ++k) {
      std::string changed(text);
      changed[k] ^= 1;
      EXPECT_NE(TextHash(text, 1), TextHash(changed, 1)) << n << " " << k;
    }
    EXPECT_NE(TextHash(text, 1), TextHash(text, 2)) << n;
  }
}

}  // namespace
}  // namespace quarvel::base
