// The password scramble: reversible, same length, and really changes the text.
#include <gtest/gtest.h>

#include <string>

#include "base/scramble.h"

namespace quarvel::base {
namespace {

TEST(Scramble, RoundTripsEveryByteAndKeepsTheLength) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  for (const std::string& text : {std::string(), std::string("secret"), std::string("密码p@ss"), all,
                                  std::string(1000, 'a')}) {
    const std::string scrambled = ScrambleText(text);
    EXPECT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(UnscrambleText(scrambled), text);
    if (!text.empty()) EXPECT_NE(scrambled, text);
  }
}

TEST(Scramble, DependsOnEveryEarlierByte) {
  const std::string a = ScrambleText("aaaa");
  const std::string b = ScrambleText("baaa");
  // A repeated byte does not give a repeated output, and a change carries on to the end.
  EXPECT_NE(a[1], a[2]);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NE(a[i], b[i]) << i;
}

}  // namespace
}  // namespace quarvel::base
