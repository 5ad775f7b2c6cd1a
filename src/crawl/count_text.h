#pragma once
// The main window shows its counters as whole numbers with thousands separators ("12,345").

#include <string>

#include "state/crawl_state.h"

namespace quarvel::crawl {

std::string CountText(state::TCounter value);

}  // namespace quarvel::crawl
