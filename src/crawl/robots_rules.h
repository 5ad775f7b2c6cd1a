#pragma once
// The rules of a site's robots.txt for one crawler: the group of the run's user agent, else the
// group for "*"; Allow and Disallow paths with their "*" and "$" patterns, the longest match
// deciding (Allow on a tie); Crawl-delay in seconds.

#include <string>
#include <string_view>
#include <vector>

namespace quarvel::crawl {

// robots.txt is read up to this size; the rest is not looked at.
inline constexpr std::size_t MaxRobotsSize = 500 * 1024;
// A longer Crawl-delay counts as this long: a host must not hold its pages, or a stop, for hours.
inline constexpr int MaxCrawlDelaySeconds = 60;

struct TRobotsRules {
  struct TRule {
    bool Allow = false;
    std::string Pattern;
  };
  std::vector<TRule> Rules;
  int CrawlDelayMs = 0;

  // The path (with its query) may be fetched. No rules: everything may.
  bool Allows(std::string_view path) const;
};

// The rules of text for a crawler that sends agent as its user agent: a group names it when
// its user-agent value occurs in agent (ignoring case).
TRobotsRules ParseRobots(std::string_view text, std::string_view agent);

// What of a robots.txt body is read: all of it up to MaxRobotsSize; of a longer one, the whole
// lines within that size, so that the line the cut falls in never becomes a rule.
std::string_view RobotsTextOf(std::string_view body);

}  // namespace quarvel::crawl
