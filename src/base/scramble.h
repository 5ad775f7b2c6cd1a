#pragma once
// The reversible scramble a stored password goes through (it is not encryption: it only keeps
// the password from being readable at a glance in the settings file). The output may hold any
// byte value, including 0, and has the length of the input.

#include <string>
#include <string_view>

namespace quarvel::base {

std::string ScrambleText(std::string_view s);
std::string UnscrambleText(std::string_view s);

}  // namespace quarvel::base
