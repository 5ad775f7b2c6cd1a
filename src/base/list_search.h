#pragma once
// The plain substring tests the filters and extension lists are made of. An empty text occurs
// nowhere, so an empty filter line never matches.

#include <string>
#include <string_view>

#include "base/byte_search.h"


namespace quarvel::base {

inline bool OccursIn(std::string_view text, std::string_view list) {
  return FindBytes(list, text) != std::string_view::npos;
}

// True when any entry of the list (any range of strings) occurs in text.
template <typename Entries>
bool AnyEntryOccursIn(const Entries& entries, std::string_view text) {
  for (const std::string& entry : entries) {
    if (OccursIn(entry, text)) return true;
  }
  return false;
}

}  // namespace quarvel::base
