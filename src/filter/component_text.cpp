/*
 * Converts a component's published properties to the textual object format and back.
 * ComponentToText passes each property through WriteProperty, which leaves strings to WriteString
 * and StringPieces. TextToComponent runs a TComponentTextReader once over the text, handing each
 * property to the component as soon as it is read. Writer and reader depend on each other's rules
 * for quotes, "#code" pieces and " +", so a change to one side needs a matching change to the
 * other.
 */
#include "filter/component_text.h"

#include <charconv>

namespace quarvel::filter {
namespace {

constexpr std::size_t LineWidth = 64;
constexpr const char* LineEnd = "\r\n";

// The cast matters where char is signed: bytes of 128 and above would be negative and fail the
// test, and UTF-8 text would be written as codes.
bool IsQuotable(char c) { return static_cast<unsigned char>(c) >= 32 && c != '\''; }

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The written pieces of a string: quoted runs (cut only between characters, so that a
// multi-byte character is never split over two lines) and "#code" for the other bytes.
std::vector<std::string> StringPieces(std::string_view s) {
  std::vector<std::string> pieces;
  // An empty string still needs one piece, since ReadString fails where neither a quote nor "#"
  // stands.
  if (s.empty()) pieces.emplace_back("''");
  std::size_t i = 0;
  while (i < s.size()) {
    if (!IsQuotable(s[i])) {
      pieces.push_back("#" + std::to_string(static_cast<unsigned char>(s[i])));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && IsQuotable(s[end]) && end - i < LineWidth) ++end;
    // Cut before the lead byte of a UTF-8 character; a UTF-8 character has at most three
    // continuation bytes, more in a row are no text and are cut anywhere.
    std::size_t cut = end;
    // Steps back from the middle of a character. With 63 ASCII letters before a three-byte
    // character, end is 64, inside that character; cut goes back to 63 and the whole character
    // moves to the next piece. Keeping cut above i + 1 leaves at least one byte in the piece, so
    // the outer loop advances.
    for (int back = 0; back < 3 && cut > i + 1 && cut < s.size() && IsUtf8Continuation(s[cut]);
         ++back) {
      --cut;
    }
    // If the steps back found no character boundary, end stays where the width put it.
    if (cut < s.size() && !IsUtf8Continuation(s[cut])) end = cut;
    pieces.push_back("'" + std::string(s.substr(i, end - i)) + "'");
    i = end;
  }
  return pieces;
}

// Writes the pieces of s, going on on a new line (after " +") once a line of the value
// would grow beyond the line width. Two quoted pieces never stand side by side: they would
// read back as one piece with a quote in it.
void WriteString(std::string& out, std::string_view s, const std::string& continuationIndent) {
  std::size_t lineLength = 0;
  bool lastQuoted = false;
  for (const std::string& piece : StringPieces(s)) {
    const bool quoted = piece.front() == '\'';
    // The first piece of a line is written whatever its length, so a run of 64 characters, 66 with
    // its quotes, still fits. Only the pieces count towards the width, not the indent or the
    // property name. A string of 70 letters gives pieces of 66 and 8, joined by " +"; "it's" gives
    // 'it'#39's' on one line.
    if (lineLength > 0 && (lineLength + piece.size() > LineWidth || (lastQuoted && quoted))) {
      out += " +";
      out += LineEnd;
      out += continuationIndent;
      lineLength = 0;
    }
    out += piece;
    lineLength += piece.size();
    lastQuoted = quoted;
  }
}

void WriteProperty(std::string& out, const TPublishedProperty& property) {
  const std::string indent = "  ";
  if (const auto* flag = std::get_if<bool>(&property.Value)) {
    out += indent + property.Name + " = " + (*flag ? "True" : "False") + LineEnd;
  } else if (const auto* number = std::get_if<std::int32_t>(&property.Value)) {
    // Zero is left out, so reading the text back does not touch that property: the component keeps
    // the value it had before. The same holds for empty strings and lists.
    if (*number != 0) out += indent + property.Name + " = " + std::to_string(*number) + LineEnd;
  } else if (const auto* text = std::get_if<std::string>(&property.Value)) {
    if (text->empty()) return;
    out += indent + property.Name + " = ";
    WriteString(out, *text, "    ");
    out += LineEnd;
  } else if (const auto* lines = std::get_if<std::vector<std::string>>(&property.Value)) {
    if (lines->empty()) return;
    out += indent + property.Name + ".Strings = (";
    for (const std::string& line : *lines) {
      out += LineEnd;
      out += "    ";
      // An empty entry is written as '' and so survives, unlike an empty string property. The
      // deeper indent only sets continuation lines apart for the eye; the reader ignores it.
      WriteString(out, line, "      ");
    }
    out += ")";
    out += LineEnd;
  }
}

// Reads the format token by token; whitespace and line ends only separate tokens.
class TComponentTextReader {
 public:
  explicit TComponentTextReader(std::string_view text) : text_(text) {}

  void Read(TStreamableComponent& component) {
    ExpectWord("object");
    std::string className = Identifier();
    SkipBlanks();
    // The first name is the class unless a colon follows; then it was the component's name, which
    // is read and dropped.
    if (Peek() == ':') {
      ++pos_;
      className = Identifier();
    }
    if (className != component.ClassName()) {
      Fail("the text holds a " + className + ", not a " + component.ClassName());
    }
    for (;;) {
      const std::string name = Identifier();
      // Reading stops at "end"; text after it is not looked at.
      if (name == "end") return;
      ExpectChar('=');
      TPublishedProperty property{name, ReadValue(name)};
      if (std::holds_alternative<std::vector<std::string>>(property.Value)) {
        // ReadValue accepts a list only under a name longer than 8 characters that ends in
        // ".Strings", so this cannot underflow or leave an empty name: "MailServicesList.Strings"
        // has 24 characters and keeps 16.
        property.Name.resize(property.Name.size() - 8);  // ".Strings"
      }
      if (!component.SetPublishedProperty(property)) Fail("unknown property " + property.Name);
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw EComponentTextError("Invalid component text at byte " + std::to_string(pos_) + ": " +
                              why);
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
  }

  // The end of the text reads as '\0', which equals none of the characters the reader waits for,
  // so truncated text ends in Fail instead of reading past the view.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  static bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.';
  }

  std::string Identifier() {
    SkipBlanks();
    const std::size_t start = pos_;
    const char first = Peek();
    // A dot or digit may stand inside a name but not begin it; the dot keeps
    // "MailServicesList.Strings" one token.
    if (!IsNameChar(first) || first == '.' || (first >= '0' && first <= '9')) {
      Fail("a name was expected");
    }
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  void ExpectWord(std::string_view word) {
    if (Identifier() != word) Fail("\"" + std::string(word) + "\" was expected");
  }

  void ExpectChar(char c) {
    SkipBlanks();
    if (Peek() != c) Fail(std::string("'") + c + "' was expected");
    ++pos_;
  }

  TPropertyValue ReadValue(const std::string& name) {
    SkipBlanks();
    const char c = Peek();
    if (c == '\'' || c == '#') return ReadString();
    if (c == '(') {
      if (name.size() <= 8 || !name.ends_with(".Strings")) Fail("a list needs a .Strings property");
      ++pos_;
      std::vector<std::string> lines;
      // In a list that is never closed, ReadString meets the end of the text and fails, so the
      // loop cannot run forever.
      for (SkipBlanks(); Peek() != ')'; SkipBlanks()) lines.push_back(ReadString());
      ++pos_;
      return lines;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::int32_t number = 0;
      const auto [end, error] =
          std::from_chars(text_.data() + pos_, text_.data() + text_.size(), number);
      // Also reached for a lone "-", and for values beyond 32 bits such as 3000000000.
      if (error != std::errc()) Fail("a number out of range");
      pos_ = static_cast<std::size_t>(end - text_.data());
      return number;
    }
    const std::string word = Identifier();
    if (word == "True") return true;
    if (word == "False") return false;
    Fail("unknown value " + word);
  }

  // Pieces written side by side form one string; " +" joins it with the string after it.
  std::string ReadString() {
    std::string value;
    for (;;) {
      SkipBlanks();
      if (Peek() != '\'' && Peek() != '#') Fail("a string was expected");
      // No blanks are skipped between pieces here. That is what separates list entries: after a
      // line end without "+", the next quote begins a new string.
      while (Peek() == '\'' || Peek() == '#') {
        if (Peek() == '#') {
          ++pos_;
          unsigned code = 0;
          const auto [end, error] =
              std::from_chars(text_.data() + pos_, text_.data() + text_.size(), code);
          // Parsing stops at the first character that is no digit, so in #39's' the code is 39 and
          // the next piece starts at the quote. The limit of 255 keeps the code within one byte.
          if (error != std::errc() || code > 255) Fail("a character code was expected");
          pos_ = static_cast<std::size_t>(end - text_.data());
          value += static_cast<char>(code);
          continue;
        }
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n') {
            Fail("a string does not end");
          }
          if (text_[pos_] == '\'') {
            // A doubled quote inside a run stands for one quote: 'it''s' reads as "it's", although
            // the writer would use #39.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              value += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          value += text_[pos_++];
        }
      }
      SkipBlanks();
      if (Peek() != '+') return value;
      ++pos_;
    }
  }

  // Only a view: the text has to stay alive as long as the reader, which TextToComponent ensures
  // by using it within one call.
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string ComponentToText(const TStreamableComponent& component) {
  std::string out = "object ";
  if (!component.ComponentName().empty()) out += component.ComponentName() + ": ";
  out += component.ClassName() + LineEnd;
  for (const TPublishedProperty& property : component.PublishedProperties()) {
    WriteProperty(out, property);
  }
  out += "end";
  out += LineEnd;
  return out;
}

void TextToComponent(std::string_view text, TStreamableComponent& component) {
  TComponentTextReader(text).Read(component);
}

}  // namespace quarvel::filter
