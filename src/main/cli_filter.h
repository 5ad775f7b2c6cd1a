#pragma once
// quarvel-cli filter: a list file through the e-mail filter tool's rules, in scripts.

#include <ostream>

namespace quarvel::cli {

void PrintFilterUsage(std::ostream& out);
// argv[1] is "filter"; returns the exit status (0, or 2 for a bad command line or a file that
// cannot be read or written).
int RunFilter(int argc, char** argv);

}  // namespace quarvel::cli
