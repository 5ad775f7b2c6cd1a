#include "settings/data_folder_names.h"

#include <cstddef>
#include <utility>

#include "analysis/url_model.h"
#include "base/text_utils.h"

namespace quarvel::settings {
namespace {

constexpr std::size_t MaxSiteFolderLength = 55;

bool IsNameBreaker(char c) {
  switch (c) {
    case '"': case '%': case '*': case '/': case ':': case '<': case '>': case '?': case '\\':
    case '|':
      return true;
    default:
      return false;
  }
}

// Characters a file name cannot hold become "_"; the path separators of the root stay.
std::string ReplaceNameBreakers(std::string text, bool keepSeparators) {
  for (char& c : text) {
    if (IsNameBreaker(c) && !(keepSeparators && c == '/')) c = '_';
  }
  return text;
}

std::string WithSeparator(std::string root) {
  // An empty root stays empty, so the result is a relative name and does not start at "/".
  if (!root.empty() && root.back() != '/') root += '/';
  return root;
}

// Removes the first occurrence of part, found without regard to case.
std::string RemoveFirst(const std::string& text, const std::string& part) {
  // The position found in the upper-case copy is used in the original text, so upper-casing must
  // keep every byte in place.
  const std::string upper = base::UpperAscii(text);
  const std::size_t at = upper.find(base::UpperAscii(part));
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(at + part.size());
}

// Cuts to at most max bytes without splitting a UTF-8 character.
std::string CutAtCharacter(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// A last part "." or ".." would make the folder the root itself or its parent: its dots
// become "_" as the characters a file name cannot hold do.
std::string WithinRoot(std::string folder) {
  const std::size_t start = folder.rfind('/') + 1;  // 0 when there is no separator
  const std::size_t length = folder.size() - start;
  if ((length == 1 || length == 2) && folder.find_first_not_of('.', start) == std::string::npos) {
    folder.replace(start, length, length, '_');
  }
  return folder;
}

}  // namespace

std::string SiteFolderName(const std::string& rootDataFolder, const std::string& address) {
  std::string site = RemoveFirst(RemoveFirst(analysis::WithoutUserInfo(address), "http://"), "www.");
  site = CutAtCharacter(base::ReplaceChar(site, '/', '_'), MaxSiteFolderLength);
  std::string folder = ReplaceNameBreakers(WithSeparator(rootDataFolder) + site, true);
  if (!folder.empty() && folder.back() == '-') folder.pop_back();
  if (folder.size() >= 2 && folder.back() == '_') folder.pop_back();
  return WithinRoot(std::move(folder));
}

std::string KeywordFolderName(const std::string& rootDataFolder, const std::string& firstKeyword) {
  return WithinRoot(WithSeparator(rootDataFolder) + ReplaceNameBreakers(firstKeyword, false));
}

std::string FileFolderName(const std::string& rootDataFolder, const std::string& dateTimeText) {
  return WithinRoot(WithSeparator(rootDataFolder) + ReplaceNameBreakers(dateTimeText, false));
}

}  // namespace quarvel::settings
