#include "crawl/count_text.h"

#include <cmath>
#include <cstdio>

namespace quarvel::crawl {

std::string CountText(TCounter value) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0Lf", std::fabs(value));
  const std::string plain = digits;
  std::string text;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && (plain.size() - i) % 3 == 0) text += ',';
    text += plain[i];
  }
  return std::signbit(value) && plain != "0" ? "-" + text : text;
}

}  // namespace quarvel::crawl
