#pragma once
// quarvel-cli's main job: one extraction run without a window.

#include <ostream>

namespace quarvel::cli {

void PrintRunUsage(std::ostream& out);
// Runs the extraction the command line describes; returns the exit status.
int RunExtraction(int argc, char** argv);

}  // namespace quarvel::cli
