#pragma once
// What became of a write into the run folder: done, or the file it went to and the system's
// reason. The engine reports every failure the same way (the URL log, the end of the run).

#include <string>

namespace quarvel::output {

struct TWriteResult {
  bool Ok = true;
  std::string Target;
  std::string Reason;
};

// The URL-log line of a write that failed.
std::string WriteFailureLine(const TWriteResult& result);

}  // namespace quarvel::output
