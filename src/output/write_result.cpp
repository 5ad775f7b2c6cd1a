/*
 * Formats a failed write as one URL-log line, target before reason.
 */
#include "output/write_result.h"

namespace quarvel::output {

std::string WriteFailureLine(const TWriteResult& result) {
  return "|------无法写入文件 " + result.Target + " (" + result.Reason + ")";
}

}  // namespace quarvel::output
