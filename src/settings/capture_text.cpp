#include "settings/capture_text.h"

#include <algorithm>
#include <charconv>

#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::settings {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::optional<int> WholeNumber(std::string_view text) {
  std::string_view digits = text;
  // from_chars takes "-" but not "+".
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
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
      if (c == '\r' && i + 1 < lowered.size() && lowered[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

std::string CommaText(const std::vector<std::string>& lines) {
  std::string text;
  bool first = true;
  for (const std::string& line : lines) {
    if (!first) text += ',';
    first = false;
    const bool plain = std::none_of(line.begin(), line.end(), [](char c) {
      return IsBlankOrControl(c) || c == ',' || c == '"';
    });
    text += plain ? line : base::DoubleQuoted(line);
  }
  return text;
}

std::vector<std::string> CommaTextEntries(std::string_view text) {
  std::vector<std::string> entries;
  // The text ends at a NUL, as a C string would.
  text = text.substr(0, text.find('\0'));
  std::size_t p = 0;
  const auto skipBlanks = [&] {
    while (p < text.size() && IsBlankOrControl(text[p])) ++p;
  };
  skipBlanks();
  while (p < text.size()) {
    std::string entry;
    if (text[p] == '"') {
      for (++p; p < text.size(); ++p) {
        if (text[p] != '"') {
          entry += text[p];
        } else if (p + 1 < text.size() && text[p + 1] == '"') {
          entry += '"';
          ++p;
        } else {
          ++p;
          break;
        }
      }
    } else {
      const std::size_t start = p;
      while (p < text.size() && !IsBlankOrControl(text[p]) && text[p] != ',') ++p;
      entry.assign(text.substr(start, p - start));
    }
    entries.push_back(std::move(entry));
    skipBlanks();
    if (p < text.size() && text[p] == ',') {
      if (p + 1 == text.size()) entries.emplace_back();
      ++p;
      skipBlanks();
    }
  }
  return entries;
}

}  // namespace quarvel::settings
