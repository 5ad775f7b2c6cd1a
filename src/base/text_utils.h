#pragma once
// String helpers shared by every subsystem. Case is ignored by folding only the letters A to Z,
// so that multi-byte characters (UTF-8, GB18030) stay whole; positions count bytes from 1.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel::base {

std::string UpperAscii(std::string_view s);
// s without leading and trailing characters of code 32 or less ("without surrounding blanks").
std::string Trim(std::string_view s);
// The same as a view into s.
std::string_view TrimView(std::string_view s);

// Equal ignoring case.
bool SameTextA(std::string_view a, std::string_view b);
// False for an empty prefix (suffix); otherwise the start (end) of s equals it ignoring case.
bool StartsWithText(std::string_view s, std::string_view prefix);
bool EndsWithText(std::string_view s, std::string_view suffix);
// False for an empty sub; otherwise sub occurs in s ignoring case.
bool ContainsText(std::string_view s, std::string_view sub);

// The 1-based start of the last occurrence of sub in s that begins at or before start, ignoring
// case; start -1 means the end of s. 0 when there is none.
std::size_t LastPos(std::string_view sub, std::string_view s, std::ptrdiff_t start = -1);

// s in double quotes, every double quote inside doubled (the quoted fields of comma text).
std::string DoubleQuoted(std::string_view s);

// Every occurrence of oldText replaced by newText, left to right, never re-examining replaced
// text; caseSensitive false finds occurrences ignoring case. An empty oldText replaces nothing.
std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText,
                       bool caseSensitive);
std::string ReplaceChar(std::string_view s, char from, char to);
std::string SlashToBackslash(std::string_view s);
std::string BackslashToSlash(std::string_view s);
// While s begins with prefix (ignoring case), removes it from the front; an empty prefix
// removes nothing.
std::string StripLeading(std::string_view s, std::string_view prefix);

// The text a list of lines makes of text: split at CR, LF or CR LF, ending at the first NUL
// byte, each line followed by CR LF ("" stays ""). Line loading and saving both go through it.
std::string StringListText(std::string_view text);
// StringListText(text).size(), without making the text.
std::size_t StringListTextLength(std::string_view text);

}  // namespace quarvel::base
