// libFuzzer target: the page analysis on arbitrary bytes. The first two bytes pick the run's
// flags, the rest is the page. Every routine must end and read nothing past the text; the sanitisers
// catch the rest.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/email_extraction.h"
#include "analysis/html_tokenizer.h"
#include "analysis/page_analysis.h"
#include "analysis/result_pages.h"
#include "analysis/url_routines.h"

namespace {

using namespace quarvel;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  const std::uint8_t webFlags = data[1];
  const std::string page(reinterpret_cast<const char*>(data + 2), size - 2);

  state::ExtractionSettings settings;
  settings.ExtractEmail = true;
  settings.BinaryFilesExtList = "*.zip;*.gif;*.css;*.js;";
  settings.StayWithinFullURL = flags & 0x08;
  settings.Depth = (flags >> 6) & 1;
  settings.FollowExternalURL = flags & 0x02;
  settings.ExtractExternalURL = flags & 0x04;
  settings.ProcessOnlyFirstHTMLPage = flags & 0x10;
  settings.DomainCheck = flags & 0x20;
  settings.ExternalURL_GetBaseURLOnly = flags & 0x80;
  settings.HttpsReach = webFlags & 0x01;
  settings.FullDecoding = webFlags & 0x02;
  settings.RefuseJunkAddresses = webFlags & 0x04;
  settings.DomainList.Add(".com");
  const state::TSiteFolders site = analysis::SiteFoldersOf("http://www.example.com/d/");
  const state::UrlList engines;
  const analysis::TPageContext context{settings, site, true, static_cast<bool>(flags & 0x01),
                                       false, engines, ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png",
                                       false};
  analysis::AnalysePage(context, "http://www.example.com/d/index.htm", page, true);

  // The pieces the page reading is made of, straight on the bytes.
  analysis::ExtractUrlsFromText(analysis::HtmlToText(page), settings.HttpsReach);
  analysis::CutAfterPageExtension(page);
  analysis::ResultUrlOf(page);
  analysis::DecodeCharRefs(page);
  analysis::ExtractTitle(page);
  return 0;
}
