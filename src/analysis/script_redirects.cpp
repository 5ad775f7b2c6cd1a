#include "analysis/script_redirects.h"

#include "analysis/link_rules.h"
#include "analysis/url_routines.h"
#include "base/text_compare.h"

namespace quarvel::analysis {
namespace {

constexpr int MaxRedirects = 10000;
constexpr std::size_t MaxStep = 10001;
constexpr std::string_view Marker = "location.href";

bool IsScriptDelimiter(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == '\'' || c == ';' || c == '<' || c == '>';
}

}  // namespace

void ScanScriptRedirects(const TSiteContext& ctx, TNameTexts& names, const std::string& copy,
                         const std::string& pageFolder, const std::string& parentFolder,
                         TFindings& out) {
  // The search ignores case; lowering once lets every step search forward from where the last
  // one ended instead of cutting the text in front of it.
  const std::string lower = base::LowerAscii(copy);
  const std::size_t n = copy.size();
  std::size_t from = 0;
  for (int round = 0; round < MaxRedirects; ++round) {
    const std::size_t p = lower.find(Marker, from);
    if (p == std::string::npos) return;
    std::size_t j = p + Marker.size() + 1;
    for (std::size_t steps = 0; j < n && !IsScriptDelimiter(copy[j]) && steps < MaxStep; ++steps) {
      ++j;
    }
    ++j;  // just after the delimiter
    std::size_t end = j;
    while (end < n && !IsScriptDelimiter(copy[end]) && end - j < MaxStep) ++end;
    std::string target = j < n ? copy.substr(j, end - j) : std::string();
    if (!target.empty() && target.find_first_of("\r ") == std::string::npos) {
      if (target.front() == '\'') target.erase(0, 1);
      if (!target.empty() && !IsSkippedLink(target) && !ConsiderExternalUrl(ctx, target, out)) {
        QueueScriptLink(ctx, names, target, pageFolder, parentFolder, out);
      }
    }
    if (j + 1 >= n) return;
    from = j + 1;
  }
}

}  // namespace quarvel::analysis
