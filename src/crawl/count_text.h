#pragma once
// The main window shows its counters as whole numbers with thousands separators ("12,345").

#include <string>

#include "crawl/crawl_state.h"

namespace quarvel::crawl {

std::string CountText(TCounter value);

}  // namespace quarvel::crawl
