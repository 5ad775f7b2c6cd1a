// The pure page analysis over generated pages that look like a shop or directory site: navigation,
// paragraphs with addresses, tables of links, scripts with image swaps and redirects. Reports
// bytes per second on one core; the sizes from 10 KB to 150 KB show that the pass is linear.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "analysis/page_analysis.h"
#include "analysis/url_routines.h"

namespace {

using namespace quarvel;

// MakePage picks from this table with pick(19), so the count there must match the 19 entries here;
// a larger one would read past the end.
const char* const Words[] = {"quality", "products", "service", "contact", "our", "company",
                             "订购", "产品", "the", "and", "delivery", "support", "price",
                             "catalogue", "请联系", "new", "offers", "for", "you"};

// A page of about size bytes; the same size always gives the same page.
std::string MakePage(std::size_t size) {
  // Seeding with the size makes the page repeatable, so two runs of a benchmark time the same
  // input.
  std::mt19937 random(static_cast<unsigned>(size));
  // Gives 0 to n - 1; n must be above zero, since it is the divisor.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string page =
      "<html><head><title>Example Trading Co. - Products</title>\r\n"
      "<link href=\"/css/site.css\" rel=stylesheet>\r\n"
      "<script language=\"javascript\">\r\nfunction swap(i){ img.src=\"/img/on.gif\"; }\r\n"
      "if (top != self) top.location.href = \"index.htm\";\r\n</script></head>\r\n"
      "<body background=\"/img/bg.gif\" bgcolor=#ffffff>\r\n<table width=100%><tr>\r\n";
  int block = 0;
  // The size is tested only between blocks, so the page ends up to one block, plus the closing
  // tags, above the size asked for.
  while (page.size() < size) {
    // The kinds of block take turns instead of being drawn at random, which keeps the mix of
    // links, text and scripts nearly the same at every size and the speeds comparable.
    switch (block++ % 5) {
      case 0:
        for (int i = 0; i < 8; ++i) {
          page += "<td><a href=\"/dept" + std::to_string(pick(40)) + "/list.asp?id=" +
                  std::to_string(pick(500)) + "&amp;p=" + std::to_string(pick(9)) +
                  "\" onmouseover=\"swap(" + std::to_string(i) + ")\">" + Words[pick(19)] +
                  "</a></td>\r\n";
        }
        break;
      case 1:
        page += "<p>";
        for (int i = 0; i < 60; ++i) {
          // Two appends, because Words holds plain pointers: adding ' ' to one would move the
          // pointer by 32 instead of joining text.
          page += Words[pick(19)];
          page += ' ';
        }
        page += "Write to sales" + std::to_string(pick(300)) + "@example-trading.com or call.</p>\r\n";
        break;
      case 2:
        page += "<a href=\"http://partner" + std::to_string(pick(200)) +
                ".com/index.htm\"><img src=\"/img/p" + std::to_string(pick(50)) +
                ".gif\" width=88 height=31 border=0></a>\r\n"
                "<a href=\"mailto:info" + std::to_string(pick(100)) +
                "@example-trading.com?subject=Order\">E-mail</a>\r\n";
        break;
      case 3:
        page += "<select name=go><option value=\"/cn/index.htm\">中文<option value=en>English"
                "</select>\r\n<script>if (x) window.location.href='news" +
                std::to_string(pick(30)) + ".htm';</script>\r\n";
        break;
      case 4:
        page += "<tr><td class=c>" + std::string(Words[pick(19)]) + " &nbsp; <b>" +
                Words[pick(19)] + "</b> <a href=\"../about/page" + std::to_string(pick(80)) +
                ".html#top\">more</a></td></tr>\r\n";
        break;
    }
  }
  return page + "</table></body></html>\r\n";
}

void BM_AnalysePage(benchmark::State& bench) {
  // The argument is in KB: 10 asks for 10240 bytes.
  const std::size_t size = static_cast<std::size_t>(bench.range(0)) * 1024;
  const std::string page = MakePage(size);
  state::ExtractionSettings settings;
  settings.ExtractEmail = true;
  settings.BinaryFilesExtList = "*.zip;*.exe;*.gif;*.jpg;*.css;*.js;";
  settings.FollowExternalURL = true;
  const state::TSiteFolders site = analysis::SiteFoldersOf("http://www.example-trading.com/shop/");
  // The context gets its own constant copy, so settings must be complete by here; later changes to
  // the local would not reach it.
  analysis::TSiteContext context(std::make_shared<const state::ExtractionSettings>(settings), site);
  context.OnStartSource = true;
  context.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
  // Kept across iterations that read the same page under the same URL, so after the first one the
  // analysis runs with caches already filled.
  analysis::TAnalysisCaches caches;

  std::size_t findings = 0;
  for (auto _ : bench) {
    const analysis::TPageFindings found = analysis::AnalysePage(
        context, caches, "http://www.example-trading.com/shop/index.htm", page, true);
    // Assigned, not summed: the page is the same each time, so the last count stands for one page.
    findings = found.Items.size();
    benchmark::DoNotOptimize(found.Items.data());
  }
  // Uses the real page length, which exceeds size.
  bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * page.size()));
  bench.counters["findings"] = static_cast<double>(findings);
  bench.counters["page_KB"] = static_cast<double>(page.size()) / 1024.0;
}
BENCHMARK(BM_AnalysePage)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
