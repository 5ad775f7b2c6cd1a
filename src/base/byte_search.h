#pragma once
// Substring search over whole pages and long lists: the position (0-based) of sub in s at or
// after from, npos when absent or when sub is empty. FindFolded ignores the case of A to Z.

#include <cstddef>
#include <string_view>

namespace quarvel::base {

std::size_t FindBytes(std::string_view s, std::string_view sub, std::size_t from = 0);
std::size_t FindFolded(std::string_view s, std::string_view sub, std::size_t from = 0);
// Whether s holds sub (every text holds the empty one): find's own search, quick on the short
// texts of links and URLs.
inline bool Contains(std::string_view s, std::string_view sub) {
  return s.find(sub) != std::string_view::npos;
}
// Whether s holds any of the bytes of chars: one memchr over s for each of them, where
// find_first_of calls it on chars for every byte of s.
bool HoldsAnyOf(std::string_view s, std::string_view chars);
// How often c occurs in s.
std::size_t CountByte(std::string_view s, char c);

}  // namespace quarvel::base
