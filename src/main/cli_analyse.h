#pragma once
// quarvel-cli analyse: one saved page read as the crawl would read it, findings on stdout.

#include <ostream>

namespace quarvel::cli {

void PrintAnalyseUsage(std::ostream& out);
// argv[1] is "analyse"; returns the exit status (0, or 2 for a bad command line or a page file
// that cannot be read).
int RunAnalyse(int argc, char** argv);

}  // namespace quarvel::cli
