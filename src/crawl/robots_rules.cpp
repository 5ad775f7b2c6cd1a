#include "crawl/robots_rules.h"

#include <algorithm>
#include <cstdlib>

#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::crawl {
namespace {

// The path begins with what the pattern matches: "*" stands for any run of characters, and a
// final "$" ties the pattern to the end of the path. Backtracks only to the last '*'.
bool Matches(std::string_view rule, std::string_view path) {
  std::string pattern(rule);
  if (!pattern.empty() && pattern.back() == '$') {
    pattern.pop_back();
  } else {
    pattern += '*';
  }
  std::size_t p = 0, s = 0, star = std::string::npos, mark = 0;
  while (s < path.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = s;
    } else if (p < pattern.size() && pattern[p] == path[s]) {
      ++p;
      ++s;
    } else if (star != std::string::npos) {
      p = star + 1;
      s = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct TLine {
  std::string Key;    // lower case
  std::string Value;  // trimmed, comment cut
};

TLine LineOf(std::string_view line) {
  line = line.substr(0, line.find('#'));
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  return {base::LowerAscii(base::Trim(line.substr(0, colon))), base::Trim(line.substr(colon + 1))};
}

int DelayMsOf(const std::string& seconds) {
  const double value = std::min(std::atof(seconds.c_str()), double{MaxCrawlDelaySeconds});
  return value > 0 ? static_cast<int>(value * 1000 + 0.5) : 0;
}

}  // namespace

bool TRobotsRules::Allows(std::string_view path) const {
  if (path.empty()) path = "/";
  const TRule* best = nullptr;
  for (const TRule& rule : Rules) {
    if (!Matches(rule.Pattern, path)) continue;
    if (best == nullptr || rule.Pattern.size() > best->Pattern.size() ||
        (rule.Pattern.size() == best->Pattern.size() && rule.Allow)) {
      best = &rule;
    }
  }
  return best == nullptr || best->Allow;
}

std::string_view RobotsTextOf(std::string_view body) {
  if (body.size() <= MaxRobotsSize) return body;
  // The byte just after the cut tells whether the cut falls at a line end.
  const std::size_t end = body.substr(0, MaxRobotsSize + 1).find_last_of("\r\n");
  return body.substr(0, end == std::string_view::npos ? 0 : end);
}

TRobotsRules ParseRobots(std::string_view text, std::string_view agent) {
  const std::string lowerAgent = base::LowerAscii(agent);
  TRobotsRules mine;
  TRobotsRules anyone;
  bool foundMine = false;
  // The group being read: whose it is, and whether its user-agent lines are still coming.
  bool forMe = false;
  bool forAnyone = false;
  bool inAgents = false;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) end = text.size();
    const TLine line = LineOf(text.substr(from, end - from));
    from = end + 1;
    if (line.Key.empty()) continue;
    if (line.Key == "user-agent") {
      if (!inAgents) forMe = forAnyone = false;
      inAgents = true;
      const std::string name = base::LowerAscii(line.Value);
      if (name == "*") {
        forAnyone = true;
      } else if (!name.empty() && lowerAgent.find(name) != std::string::npos) {
        forMe = foundMine = true;
      }
      continue;
    }
    inAgents = false;
    TRobotsRules* target = forMe ? &mine : forAnyone ? &anyone : nullptr;
    if (target == nullptr) continue;
    if (line.Key == "allow" || line.Key == "disallow") {
      // "Disallow:" with nothing after it allows everything: no rule.
      if (!line.Value.empty()) target->Rules.push_back({line.Key == "allow", line.Value});
    } else if (line.Key == "crawl-delay") {
      target->CrawlDelayMs = DelayMsOf(line.Value);
    }
  }
  return foundMine ? mine : anyone;
}

}  // namespace quarvel::crawl
