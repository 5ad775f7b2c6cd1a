// Comma text: the one-line form of a list that the list files and settings share.
#include "base/comma_text.h"

#include <gtest/gtest.h>

namespace quarvel::base {
namespace {

using Fields = std::vector<std::string>;

TEST(CommaText, SplitsLikeTheSavedForm) {
  const std::pair<const char*, Fields> cases[] = {
      {"a@b.com,http://b.com/,Title", {"a@b.com", "http://b.com/", "Title"}},
      {"  a@b.com ,  x  ", {"a@b.com", "x"}},
      {"\"Our \"\"best\"\" shop, Ltd\",a@b.com", {"Our \"best\" shop, Ltd", "a@b.com"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"a, ", {"a"}},  // the comma is not the last character
      {"Contact us today", {"Contact", "us", "today"}},
      {"\"open quote, to the end", {"open quote, to the end"}},
      {"\"x\"y", {"x", "y"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& [line, fields] : cases) EXPECT_EQ(CommaTextFields(line), fields) << line;
  EXPECT_EQ(CommaTextFields(std::string("a@b.com,x\0\0y,z", 14)), (Fields{"a@b.com", "x"}));
}

TEST(CommaText, QuotesOnlyWhereItMust) {
  EXPECT_EQ(CommaText({"a@b.com", "", "Shop, Ltd", "say \"hi\"", "tab\there", "联系"}),
            "a@b.com,,\"Shop, Ltd\",\"say \"\"hi\"\"\",\"tab\there\",联系");
  const Fields tricky = {"x y", "\"", ",", "", "plain"};
  EXPECT_EQ(CommaTextFields(CommaText(tricky)), tricky);
  // A list of one empty line is not the empty list.
  EXPECT_EQ(CommaText({""}), "\"\"");
  EXPECT_EQ(CommaTextFields(CommaText({""})), Fields{""});
  EXPECT_EQ(CommaText({}), "");
}

}  // namespace
}  // namespace quarvel::base
