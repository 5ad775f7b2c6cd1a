#pragma once
// The URL log of the main window keeps about a hundred lines: it is emptied before a line is
// added once it holds more.

#include <string>

#include "ui/controls.h"

namespace quarvel::crawl {

inline constexpr std::size_t UrlLogMaxLines = 100;

void AddUrlLog(ui::Memo& log, const std::string& line);

}  // namespace quarvel::crawl
