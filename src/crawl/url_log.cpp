/*
 * Adds log lines; a log of 101 lines is emptied first.
 */
#include "crawl/url_log.h"

namespace quarvel::crawl {

void AddUrlLog(ui::Memo& log, const std::string& line) {
  if (log.Lines().size() > UrlLogMaxLines) log.Clear();
  log.Add(line);
}

}  // namespace quarvel::crawl
