// libFuzzer target: the page analysis on arbitrary bytes. The first byte picks the run's flags,
// the rest is the page. Every routine must end, read nothing past the text and keep the run
// folder clean; the sanitisers catch the rest.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/email_extraction.h"
#include "analysis/html_tokenizer.h"
#include "analysis/page_analysis.h"
#include "analysis/result_pages.h"
#include "analysis/url_routines.h"

namespace {

using namespace quarvel;

// Over the display limit the warning path runs too.
class TQuietSink : public analysis::TSilentAnalysisSink {
 public:
  bool AutoSaveData() override { return false; }
};

const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() /
             ("quarvel-fuzz-analyse-" + std::to_string(getpid()));
    std::filesystem::create_directories(f / "run");
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string page(reinterpret_cast<const char*>(data + 1), size - 1);

  state::CrawlState state;
  state::TDownloadSession& session = state.DownloadSession;
  session.SaveInFolder = (WorkFolder() / "run").string() + "/";
  session.ExtractEmail = true;
  session.FileTypeFilter = "*.zip;*.gif;*.css;*.js;";
  session.FileTypeFilterOn = true;
  session.StayWithinFullURL = flags & 0x08;
  session.Depth = (flags >> 6) & 1;
  state.BinaryFilesExtList = session.FileTypeFilter;
  state.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
  state.FromSearchEngines = flags & 0x01;
  state.FollowExternalURL = flags & 0x02;
  state.ExtractExternalURL = flags & 0x04;
  state.ProcessOnlyFirstHTMLPage = flags & 0x10;
  state.DomainCheck = flags & 0x20;
  state.ExternalURL_GetBaseURLOnly = flags & 0x80;
  state.OnStartSource = true;
  state.DomainList.Add(".com");
  analysis::SetSiteFolders(state, "http://www.example.com/d/");

  TQuietSink sink;
  analysis::TAnalysisContext ctx{state, sink};
  const std::string file = (WorkFolder() / "page.htm").string();
  std::ofstream(file, std::ios::binary) << page;
  std::string result;
  analysis::AnalysePage(ctx, "http://www.example.com/d/index.htm", file, result);
  if (state.DomainCheck != static_cast<bool>(flags & 0x20)) __builtin_trap();

  // The pieces the page reading is made of, straight on the bytes.
  analysis::ExtractUrlsFromText(analysis::HtmlToText(page));
  analysis::CutAfterPageExtension(page);
  analysis::ResultUrlOf(page);
  analysis::DecodeCharRefs(page);
  analysis::ExtractTitle(page);
  return 0;
}
