// The pure page analysis over a corpus of real pages (bench/kernel_docs.sh fetches one): every
// HTML file under the folder given as the first argument, each read as a page of a start site at
// "http://docs.test/" with the run's defaults. Reports bytes per second on one core, whole pages
// and pages cut at the size cap of a download (150 KB).
//
//   build/bin/bench_analyse_corpus "$(bench/kernel_docs.sh)"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/page_analysis.h"
#include "analysis/url_routines.h"
#include "base/text_compare.h"

namespace {

using namespace quarvel;

struct TPage {
  std::string Url;
  std::string Bytes;
};

std::vector<TPage>& Corpus() {
  static std::vector<TPage> pages;
  return pages;
}

void LoadCorpus(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Corpus().push_back(
        {"http://docs.test/" + std::filesystem::relative(entry.path(), folder).string(),
         bytes.str()});
  }
  std::sort(Corpus().begin(), Corpus().end(),
            [](const TPage& a, const TPage& b) { return a.Url < b.Url; });
}

void Analyse(benchmark::State& bench, std::size_t cap) {
  state::ExtractionSettings settings;
  settings.ExtractEmail = true;
  settings.BinaryFilesExtList = base::LowerAscii(state::DefaultBinaryFilesExtList);
  const state::TSiteFolders site = analysis::SiteFoldersOf("http://docs.test/");
  const state::UrlList none;
  const analysis::TPageContext context{settings, site, true, false, false, none,
                                       ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png", false};
  std::size_t bytes = 0;
  std::size_t findings = 0;
  for (auto _ : bench) {
    for (const TPage& page : Corpus()) {
      const std::string_view body = std::string_view(page.Bytes).substr(0, cap);
      const analysis::TPageFindings found = analysis::AnalysePage(context, page.Url, body, true);
      findings += found.Items.size();
      bytes += body.size();
    }
  }
  bench.SetBytesProcessed(static_cast<int64_t>(bytes));
  bench.counters["pages"] = static_cast<double>(Corpus().size());
  bench.counters["findings_per_pass"] =
      static_cast<double>(findings) / static_cast<double>(bench.iterations());
}

void BM_CorpusWholePages(benchmark::State& bench) { Analyse(bench, std::string::npos); }
void BM_CorpusCappedPages(benchmark::State& bench) { Analyse(bench, 150 * 1024); }
BENCHMARK(BM_CorpusWholePages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CorpusCappedPages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::filesystem::is_directory(argv[1])) {
    std::cerr << "usage: bench_analyse_corpus FOLDER [benchmark options]\n"
                 "  FOLDER: a folder of HTML pages, for example $(bench/kernel_docs.sh)\n";
    return 2;
  }
  LoadCorpus(argv[1]);
  argv[1] = argv[0];
  ++argv;
  --argc;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
