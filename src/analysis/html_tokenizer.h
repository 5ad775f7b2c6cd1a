#pragma once
// A small tag/text tokenizer, and the plain text of a page made with it (search-result pages
// are read as text).

#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel::analysis {

class TSimpleHTMLParser {
 public:
  enum : unsigned char { EndOfText = 0, TextToken = 1, TagToken = 3 };

  // Keeps its own copy of the text, places the cursor at the start and reads the first token.
  explicit TSimpleHTMLParser(std::string text);

  void Next();
  // The current token is a tag that equals name ignoring case or begins with name exactly.
  bool IsTag(std::string_view name) const;

  std::string Source;
  std::size_t Cursor = 0;      // 0-based: where the next token is looked for
  std::size_t TokenStart = 0;  // 0-based: first character of the current token
  std::string Token;           // tag tokens without their '<' and '>'
  unsigned char TokenKind = EndOfText;
};

// Text tokens each preceded by a space, CR LF for a break tag, CR LF CR LF for a paragraph tag,
// every "&nbsp;" (ignoring case) removed.
std::string HtmlToText(const std::string& html);

}  // namespace quarvel::analysis
