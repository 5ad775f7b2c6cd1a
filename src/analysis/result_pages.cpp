#include "analysis/result_pages.h"

#include <array>

#include "analysis/html_tokenizer.h"
#include "analysis/link_rules.h"
#include "analysis/tls_links.h"
#include "base/byte_search.h"
#include "base/list_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

constexpr int MaxCandidatesPerPass = 10000;
constexpr std::string_view ContactQueryTail = "&btnG=Google+Search";

using base::Contains;

// Space counts as a URL character, so a run continues over blanks until a line break, quote or
// non-ASCII byte; CutAfterPageExtension shortens it afterwards.
bool IsUrlTextChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == ' ' || c == '#' || c == '$' || c == '%' || c == '&' || (u >= 40 && u <= 126);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    // CR LF counts as one break because both tests run in this order; a break at the very end adds
    // no empty line.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void ExtractPass(const std::string& text, std::string_view pattern, std::string& result) {
  std::size_t from = 0;
  for (int round = 0; round < MaxCandidatesPerPass; ++round) {
    const std::size_t p = text.find(pattern, from);
    if (p == std::string::npos) return;
    std::size_t end = p;
    while (end < text.size() && IsUrlTextChar(text[end])) ++end;
    std::string candidate = text.substr(p, end - p);
    // A run that reaches the end of the text is dropped: a candidate needs a character after it
    // that ends it.
    if (end < text.size() && !candidate.empty()) {
      if (!Contains(base::LowerAscii(candidate), "://")) candidate.insert(0, "http://");
      result += CutAfterPageExtension(candidate);
      result += "\r\n";
    }
    // The search resumes behind the whole run, so a second match inside it yields no candidate of
    // its own.
    from = end > p ? end : p + 4;
  }
}

// The URL a result line stands for: an https:// result (found only when the run reaches HTTPS
// sites) in its http:// form with its host given to out, then completed as a plain one.
std::string ResultOf(const TSiteContext& ctx, const std::string& line, TFindings& out) {
  return ResultUrlOf(TlsLinkIntake(ctx, line, out));
}

// The results of a contact query that lie on the queried host.
void ContactResults(const TSiteContext& ctx, const std::vector<std::string>& lines,
                    const std::string& queryUrl, TFindings& out) {
  std::string host = queryUrl;
  if (const std::size_t site = host.find("site:"); site != std::string::npos) {
    host.erase(0, site + 5);
  }
  if (const std::size_t tail = host.find(ContactQueryTail); tail != std::string::npos) {
    host.resize(tail);
  }
  host = base::LowerAscii(host);
  for (const std::string& line : lines) {
    if (!base::OccursIn(host, base::LowerAscii(line)) || base::Trim(line).empty()) continue;
    out.push_back(TContactResult{ResultOf(ctx, line, out)});
  }
}

std::vector<std::string> ResultLines(const TSiteContext& ctx, std::string_view bytes) {
  return SplitLines(
      ExtractUrlsFromText(HtmlToText(base::StringListText(bytes)), ctx.Settings().HttpsReach));
}

}  // namespace

bool IsSearchQueryUrl(const std::string& url, const std::string& contactSearchAddress) {
  return Contains(url, contactSearchAddress + "search?q=+") && Contains(url, ContactQueryTail) &&
         Contains(url, "+site:");
}

void ParseResultPage(const TSiteContext& ctx, std::string_view bytes, TFindings& out) {
  TSiteContext results = ctx;
  results.ForceDomainCheck = true;
  for (const std::string& line : ResultLines(ctx, bytes)) {
    if (!base::Trim(line).empty()) ConsiderExternalUrl(results, ResultOf(results, line, out), out);
  }
}

void ParseContactResults(const TSiteContext& ctx, std::string_view bytes,
                         const std::string& queryUrl, TFindings& out) {
  ContactResults(ctx, ResultLines(ctx, bytes), queryUrl, out);
}

std::string ExtractUrlsFromText(const std::string& text, bool httpsReach) {
  std::string result;
  ExtractPass(text, "www.", result);
  ExtractPass(text, "http://", result);
  if (httpsReach) ExtractPass(text, "https://", result);
  return result;
}

std::string CutAfterPageExtension(const std::string& candidate) {
  const std::size_t space = candidate.find(' ');
  if (space == std::string::npos) return candidate;
  std::string result = candidate.substr(0, space);
  const std::string rest = base::LowerAscii(std::string_view(candidate).substr(space));
  if (!Contains(rest, ".htm") && !Contains(rest, ".asp") && !Contains(rest, ".php")) return result;
  const std::size_t dot = candidate.find('.', space);
  result += candidate.substr(space, dot == std::string::npos ? std::string::npos : dot - space);
  const std::string lower = base::LowerAscii(candidate);
  // ".html" must be tried before ".htm", which also matches inside it.
  for (const std::string_view extension : {".html", ".htm", ".asp", ".php"}) {
    if (Contains(lower, extension)) {
      result += extension;
      break;
    }
  }
  std::erase(result, ' ');
  return result;
}

std::string ResultUrlOf(const std::string& line) {
  std::string low = base::LowerAscii(line);
  if (Contains(low, "http://")) low.erase(0, std::min<std::size_t>(7, low.size()));
  const std::size_t slash = low.rfind('/');
  if (slash == std::string::npos) return line + "/";
  const std::string after = low.substr(slash + 1);
  // A last segment with one of these characters is taken as complete, so "/x.html" stays while
  // "/dir" becomes "/dir/".
  if (after.empty() || after.find_first_of(".?:#&") != std::string::npos) return line;
  return line + "/";
}

}  // namespace quarvel::analysis
