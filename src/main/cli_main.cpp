// quarvel-cli: the headless program.
#include <cstring>
#include <iostream>

#include "main/cli_analyse.h"
#include "main/cli_filter.h"
#include "main/cli_run.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: quarvel-cli [--help] [--version]\n"
         "  --help     show this text\n"
         "  --version  show the program's version\n";
  quarvel::cli::PrintRunUsage(out);
  quarvel::cli::PrintAnalyseUsage(out);
  quarvel::cli::PrintFilterUsage(out);
}

}  // namespace

int main(int argc, char** argv) {
  // The two commands count only as the first argument and are tested before --help, so "analyse
  // --help" is left to RunAnalyse.
  if (argc > 1 && std::strcmp(argv[1], "analyse") == 0) return quarvel::cli::RunAnalyse(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "filter") == 0) return quarvel::cli::RunFilter(argc, argv);
  // Either word is found at any position, even where another option expects its value, and the
  // first one met decides.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintUsage(std::cout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "quarvel-cli " << QUARVEL_VERSION << "\n";
      return 0;
    }
  }
  // Anything else on the command line means an extraction; no arguments at all print the usage
  // with status 0.
  if (argc > 1) return quarvel::cli::RunExtraction(argc, argv);
  PrintUsage(std::cout);
  return 0;
}
