#include "base/text_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace quarvel::base {
namespace {

// LowerAscii works on whole words of the text: every byte value at every position of a word
// and of the tail must come out as the one-byte rule gives it.
TEST(LowerAscii, FoldsOnlyAToZForEveryByteAtEveryPosition) {
  for (std::size_t length : {1u, 7u, 8u, 9u, 17u}) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        std::string text(length, 'Q');
        text[at] = static_cast<char>(b);
        const std::string lowered = LowerAscii(text);
        ASSERT_EQ(lowered.size(), length);
        for (std::size_t i = 0; i < length; ++i) {
          const char expected = i == at ? LowerAsciiChar(static_cast<char>(b)) : 'q';
          ASSERT_EQ(lowered[i], expected) << "byte " << b << " at " << at << " of " << length;
        }
      }
    }
  }
  EXPECT_EQ(LowerAscii(""), "");
  EXPECT_EQ(LowerAscii("HTTP://WWW.Example.COM/\xC4\xE3\xBA\xC3@[Z]"), "http://www.example.com/\xC4\xE3\xBA\xC3@[z]");
  EXPECT_EQ(LowerAsciiChar('@'), '@');
  EXPECT_EQ(LowerAsciiChar('['), '[');
  EXPECT_EQ(LowerAsciiChar('A'), 'a');
  EXPECT_EQ(LowerAsciiChar('Z'), 'z');
}

}  // namespace
}  // namespace quarvel::base
