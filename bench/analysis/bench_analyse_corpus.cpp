// The pure page analysis over a corpus of real pages (bench/kernel_docs.sh fetches one): every
// HTML file under the folder given as the first argument, each read as a page of a start site at
// "http://docs.test/" with the run's defaults. Reports bytes per second on one core, whole pages
// and pages cut at the size cap of a download (150 KB). Each pass meets the pages as a crawl
// does, once: every pass reads them in a folder of its own ("pass1/", "pass2/"...), so their URLs
// and local names are new to everything the analysis keeps from the pass before (the link memo,
// the texts of names), and the passes go on as one long crawl of a site would. Each benchmark
// runs without and with the full decoding of addresses and the refusal of junk addresses. It
// first prints a digest of everything one pass over the capped pages finds, without and with the
// full decoding, so that a change meant only to make the analysis faster can be checked to find
// exactly what it found before.
//
//   build/bin/bench_analyse_corpus "$(bench/kernel_docs.sh)"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "analysis/page_analysis.h"
#include "analysis/url_routines.h"
#include "base/text_compare.h"

namespace {

using namespace quarvel;

struct TPage {
  std::string Path;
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
    Corpus().push_back({std::filesystem::relative(entry.path(), folder).string(), bytes.str()});
  }
  std::sort(Corpus().begin(), Corpus().end(),
            [](const TPage& a, const TPage& b) { return a.Path < b.Path; });
}

constexpr std::size_t SizeCap = 150 * 1024;

// The run's defaults for a start site at root, and the caches of the one thread that reads it.
struct TCorpusContext {
  std::string Root;
  analysis::TSiteContext Context;
  analysis::TAnalysisCaches Caches;
  explicit TCorpusContext(std::string root, bool decoding = false)
      : Root(std::move(root)), Context(SettingsOf(decoding), analysis::SiteFoldersOf(Root)) {
    Context.OnStartSource = true;
    Context.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
  }
  static state::TSettingsSnapshot SettingsOf(bool decoding) {
    state::ExtractionSettings settings;
    settings.ExtractEmail = true;
    settings.FullDecoding = decoding;
    settings.RefuseJunkAddresses = decoding;
    settings.BinaryFilesExtList = base::LowerAscii(state::DefaultBinaryFilesExtList);
    return std::make_shared<const state::ExtractionSettings>(std::move(settings));
  }
};

// FNV-1a over the texts of the findings, each ended by a NUL.
class TDigest {
 public:
  void Add(std::string_view text) {
    for (const char c : text) Mix(static_cast<unsigned char>(c));
    Mix(0);
  }
  std::uint64_t Value() const { return value_; }

 private:
  void Mix(unsigned char c) { value_ = (value_ ^ c) * 0x100000001b3ULL; }
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

void PrintDigestOfOnePass(bool decoding) {
  TCorpusContext corpus("http://docs.test/", decoding);
  TDigest digest;
  std::size_t count = 0;
  for (const TPage& page : Corpus()) {
    const std::string_view body = std::string_view(page.Bytes).substr(0, SizeCap);
    const std::string url = corpus.Root + page.Path;
    const analysis::TPageFindings found =
        analysis::AnalysePage(corpus.Context, corpus.Caches, url, body, true);
    digest.Add(url);
    digest.Add(found.Title);
    digest.Add(found.TextScanned ? "scanned" : "");
    analysis::ForEachFinding(found.Items, [&](const analysis::TFinding& finding) {
      ++count;
      std::visit(
          [&](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, analysis::TExternalUrl>) {
              digest.Add("external");
              digest.Add(item.SavedUrl);
              digest.Add(item.SiteUrl);
            } else if constexpr (std::is_same_v<T, analysis::TSiteLink>) {
              digest.Add("link");
              digest.Add(item.LocalName);
              digest.Add(item.Url);
              digest.Add(item.External.SavedUrl);
              digest.Add(item.External.SiteUrl);
            } else if constexpr (std::is_same_v<T, analysis::TContactResult>) {
              digest.Add("contact");
              digest.Add(item.Url);
            } else if constexpr (std::is_same_v<T, analysis::TAddress>) {
              digest.Add(item.FromMailto ? "mailto" : "address");
              digest.Add(item.Address);
            }
          },
          finding);
    });
  }
  std::cout << "findings of one pass over the capped pages" << (decoding ? " with full decoding" : "")
            << ": " << count << ", digest " << std::hex << digest.Value() << std::dec << "\n";
}

// decoding: the full decoding of addresses and the refusal of junk addresses, as a run has
// them by default; off, the analysis reads pages as it always did.
void Analyse(benchmark::State& bench, std::size_t cap, bool decoding = false) {
  TCorpusContext site("http://docs.test/", decoding);
  std::size_t bytes = 0;
  std::size_t findings = 0;
  std::size_t pass = 0;
  for (auto _ : bench) {
    const std::string folder = site.Root + "pass" + std::to_string(pass++) + "/";
    for (const TPage& page : Corpus()) {
      const std::string_view body = std::string_view(page.Bytes).substr(0, cap);
      const analysis::TPageFindings found =
          analysis::AnalysePage(site.Context, site.Caches, folder + page.Path, body, true);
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
void BM_CorpusCappedPages(benchmark::State& bench) { Analyse(bench, SizeCap); }
void BM_CorpusWholePagesDecoded(benchmark::State& bench) { Analyse(bench, std::string::npos, true); }
void BM_CorpusCappedPagesDecoded(benchmark::State& bench) { Analyse(bench, SizeCap, true); }
BENCHMARK(BM_CorpusWholePages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CorpusCappedPages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CorpusWholePagesDecoded)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CorpusCappedPagesDecoded)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::filesystem::is_directory(argv[1])) {
    std::cerr << "usage: bench_analyse_corpus FOLDER [benchmark options]\n"
                 "  FOLDER: a folder of HTML pages, for example $(bench/kernel_docs.sh)\n";
    return 2;
  }
  LoadCorpus(argv[1]);
  PrintDigestOfOnePass(false);
  PrintDigestOfOnePass(true);
  argv[1] = argv[0];
  ++argv;
  --argc;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
