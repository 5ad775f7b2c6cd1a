/*
 * Turns text from dialog edits and memos into values the settings can hold. Both number functions
 * rest on one strict parser, which reports failure as an empty optional, so each caller picks its
 * own fallback. The list function trims the whole text first and only then lowers and splits it,
 * so outer blank lines vanish while inner ones survive.
 */
#include "settings/capture_text.h"

#include <charconv>

#include "base/text_compare.h"

namespace quarvel::settings {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::optional<int> WholeNumber(std::string_view text) {
  std::string_view digits = text;
  // from_chars takes "-" but not "+".
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    // Without this check "+-5" would lose its plus and then parse as -5.
    if (!digits.empty() && digits.front() == '-') return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Leftover characters and overflow both count as failure: "12a" stops before the end,
  // "99999999999" does not fit an int.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

int WholeNumberOr(std::string_view text, int fallback) {
  return WholeNumber(text).value_or(fallback);
}

std::vector<std::string> CaptureTextList(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  const std::string lowered = base::LowerAscii(text);
  std::string line;
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    const char c = lowered[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      // CR LF is one break, so its LF is skipped; "a\r\n\r\nb" gives "a", "" and "b".
      if (c == '\r' && i + 1 < lowered.size() && lowered[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace quarvel::settings
