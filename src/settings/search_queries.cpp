#include "settings/search_queries.h"

#include <algorithm>

#include "analysis/url_routines.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::settings {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The template takes the keyword only where it holds the placeholder in exactly its case; it
// then takes it wherever the placeholder stands in any case.
void AppendQueries(const std::vector<TSearchEngine>& engines, const std::string& keyword,
                   std::vector<std::string>& urls) {
  for (const TSearchEngine& engine : engines) {
    if (!engine.Enabled || !IsHttpTemplate(engine.Url) ||
        engine.Url.find(SearchKeywordPlaceholder) == std::string::npos) {
      continue;
    }
    urls.push_back(base::ReplaceAll(engine.Url, SearchKeywordPlaceholder, keyword, false));
  }
}

// A domain that holds ".com.", ".net." or ".org." is a country's shared second level, not an
// engine's own. A template without a dotted host gives no domain at all, which would otherwise
// stand for every URL.
std::vector<std::string> EngineDomains(const std::vector<TSearchEngine>& engines) {
  std::vector<std::string> domains;
  for (const TSearchEngine& engine : engines) {
    const std::string root =
        base::LowerAscii(analysis::RootDomainOf(analysis::UrlPrefix(engine.Url, 1)));
    if (root.empty()) continue;
    const std::string domain = "." + root;
    const bool shared = domain.find(".com.") != std::string::npos ||
                        domain.find(".net.") != std::string::npos ||
                        domain.find(".org.") != std::string::npos;
    const bool known = std::any_of(domains.begin(), domains.end(), [&](const std::string& d) {
      return base::SameTextAnsi(d, domain);
    });
    if (!shared && !known) domains.push_back(domain);
  }
  return domains;
}

}  // namespace

std::string QueryKeyword(const std::string& keyword) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : keyword) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') {
      encoded += '+';
    } else if (IsUnreserved(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += Hex[byte >> 4];
      encoded += Hex[byte & 0x0F];
    }
  }
  return encoded;
}

TSearchQueries ExpandSearchURLs(const std::vector<TSearchEngine>& engines,
                                const std::vector<std::string>& keywordLines) {
  TSearchQueries queries;
  if (keywordLines.empty()) return queries;
  AppendQueries(engines, QueryKeyword(keywordLines.front()), queries.Urls);
  queries.EngineDomains = EngineDomains(engines);
  for (std::size_t i = 1; i < keywordLines.size(); ++i) {
    const std::string keyword = base::Trim(keywordLines[i]);
    if (!keyword.empty()) AppendQueries(engines, QueryKeyword(keyword), queries.Urls);
  }
  return queries;
}

}  // namespace quarvel::settings
