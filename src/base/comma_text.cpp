/*
 * Turns a list of texts into one line and splits such a line into its texts again. Both directions
 * share one test for blanks and control characters: the writer quotes a text that holds one,
 * because the reader would end an unquoted field there.
 */
#include "base/comma_text.h"

#include <algorithm>

#include "base/text_utils.h"

namespace quarvel::base {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool NeedsQuotes(std::string_view field) {
  return std::any_of(field.begin(), field.end(),
                     [](char c) { return IsBlankOrControl(c) || c == '"' || c == ','; });
}

}  // namespace

std::string CommaText(const std::vector<std::string>& fields) {
  // Without this the line would be empty, which reads back as no fields at all.
  if (fields.size() == 1 && fields.front().empty()) return "\"\"";
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += ',';
    text += NeedsQuotes(fields[i]) ? DoubleQuoted(fields[i]) : fields[i];
  }
  return text;
}

std::vector<std::string> CommaTextFields(std::string_view text) {
  // The cut comes before the parsing, so a NUL inside quotes ends the text too.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> fields;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < text.size() && IsBlankOrControl(text[at])) ++at;
  };
  skipBlanks();
  while (at < text.size()) {
    std::string field;
    if (text[at] == '"') {
      for (++at; at < text.size(); ++at) {
        if (text[at] != '"') {
          field += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      // A comma right here gives an empty field: "a,,b" is a, an empty text and b.
      const std::size_t start = at;
      while (at < text.size() && !IsBlankOrControl(text[at]) && text[at] != ',') ++at;
      field.assign(text.substr(start, at - start));
    }
    fields.push_back(std::move(field));
    skipBlanks();
    if (at < text.size() && text[at] == ',') {
      // Only a comma in the very last place adds a field: "a," gives two, "a, " gives one.
      if (at + 1 == text.size()) fields.emplace_back();
      ++at;
      skipBlanks();
    }
  }
  return fields;
}

}  // namespace quarvel::base
