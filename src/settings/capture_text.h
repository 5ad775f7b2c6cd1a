#pragma once
// How the dialog's texts become setting values: whole numbers with fallbacks, multi-line
// filters, and the comma text of the do-not-extract sites.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::settings {

// A signed decimal integer (optional sign, digits, no blanks), or nothing.
std::optional<int> WholeNumber(std::string_view text);
int WholeNumberOr(std::string_view text, int fallback);

// A multi-line field: the whole text trimmed of blanks and control characters at both ends
// (not per line), A to Z lowered, split at CR, LF or CR LF; inner empty lines stay.
std::vector<std::string> CaptureTextList(std::string_view text);

// The lines joined with commas; a line holding a blank or another character of code 0 to 32, a
// comma or a double quote is enclosed in double quotes with its inner quotes doubled.
std::string CommaText(const std::vector<std::string>& lines);
// A comma text read back: blanks and control characters between entries are skipped; a quoted
// entry runs to its closing quote (a doubled quote stands for one), any other to the next comma,
// blank or control character; a comma at the very end adds one empty entry.
std::vector<std::string> CommaTextEntries(std::string_view text);

}  // namespace quarvel::settings
