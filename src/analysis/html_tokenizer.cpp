/*
 * Splits a page into tags and runs of text with a forward-only cursor, then rebuilds plain text
 * from them. The constructor already reads the first token, so callers use the current token
 * before calling Next() and stop at EndOfText.
 */
#include "analysis/html_tokenizer.h"

#include "base/text_utils.h"

namespace quarvel::analysis {

TSimpleHTMLParser::TSimpleHTMLParser(std::string text) : Source(std::move(text)) { Next(); }

void TSimpleHTMLParser::Next() {
  Token.clear();
  const std::size_t n = Source.size();
  while (Cursor < n) {
    const auto c = static_cast<unsigned char>(Source[Cursor]);
    // A NUL byte is not skipped as blank; it starts a text token.
    if (c < 1 || c > 32) break;
    ++Cursor;
  }
  TokenStart = Cursor;
  if (Cursor >= n) {
    TokenKind = EndOfText;
    return;
  }
  if (Source[Cursor] == '<') {
    const std::size_t close = Source.find('>', Cursor + 1);
    // A '<' without a closing '>' takes the rest of the source as one tag.
    const std::size_t end = close == std::string::npos ? n : close;
    Token = Source.substr(Cursor + 1, end - Cursor - 1);
    TokenKind = TagToken;
    Cursor = close == std::string::npos ? n : close + 1;
    return;
  }
  // The character at Cursor is no line break or '<' here, so the token holds at least one
  // character and the cursor advances.
  std::size_t end = Source.find_first_of("\n\r<", Cursor);
  if (end == std::string::npos) end = n;
  Token = Source.substr(Cursor, end - Cursor);
  TokenKind = TextToken;
  Cursor = end;
}

bool TSimpleHTMLParser::IsTag(std::string_view name) const {
  if (TokenKind != TagToken) return false;
  return base::SameTextA(Token, name) || Token.starts_with(name);
}

// "<p>Hi<br>you" gives two line breaks, " Hi", one line break and " you".
std::string HtmlToText(const std::string& html) {
  TSimpleHTMLParser parser(html);
  std::string result;
  while (parser.TokenKind != TSimpleHTMLParser::EndOfText) {
    if (parser.TokenKind == TSimpleHTMLParser::TextToken) {
      result += ' ';
      result += parser.Token;
    } else if (parser.TokenKind == TSimpleHTMLParser::TagToken) {
      if (parser.IsTag("BR")) result += "\r\n";
      if (parser.IsTag("P")) result += "\r\n\r\n";
    }
    parser.Next();
  }
  return base::ReplaceAll(result, "&nbsp;", "", false);
}

}  // namespace quarvel::analysis
