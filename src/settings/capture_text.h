#pragma once
// How the dialog's texts become setting values: whole numbers with fallbacks and multi-line
// filters (the do-not-extract sites become comma text, base/comma_text.h).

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

}  // namespace quarvel::settings
