#pragma once
// Comma text: a list of texts in one line, as the program's list files and settings write it.
// The texts are joined with ","; one that holds a character of code 0 to 32, a double quote or a
// comma is written in double quotes, with every double quote inside doubled. A list of just one
// empty text is two double quotes, so that it reads back as itself.

#include <string>
#include <string_view>
#include <vector>

namespace quarvel::base {

std::string CommaText(const std::vector<std::string>& fields);

// A comma text read back: blanks and control characters between fields are skipped; a field in
// double quotes runs to its closing quote ("" inside stands for one ", an unclosed quote takes
// the rest), any other field to the next comma, blank or control character; a comma that ends
// the text adds an empty field; a NUL ends the text. So an unquoted text with blanks is several
// fields.
std::vector<std::string> CommaTextFields(std::string_view text);

}  // namespace quarvel::base
