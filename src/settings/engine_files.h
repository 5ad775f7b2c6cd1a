#pragma once
// The search engines of a country: the 44 countries of the search-engine dialog, the program
// file that holds each country's engines ("engine/usa.txt" ...), "EngineList.txt" that receives a
// copy of every saved list, and the line format both share: name, URL template and "1"/"0" for
// enabled, as a comma text.

#include <optional>
#include <string>
#include <vector>

namespace quarvel::settings {

struct TSearchEngine {
  std::string Name;
  // "http://..." with "{SEARCH_KEYWORD}" where the keyword goes.
  std::string Url;
  bool Enabled = true;
  bool operator==(const TSearchEngine&) const = default;
};

inline constexpr const char* SearchKeywordPlaceholder = "{SEARCH_KEYWORD}";
inline constexpr const char* EngineListFileName = "EngineList.txt";
inline constexpr int CountryCount = 44;

// The captions of the countries in index order ("美国" ... "英国").
const std::vector<std::string>& CountryCaptions();
// The program file of a country's engines (relative to the program folder).
std::string CountryFileName(int countryIndex);

// An engine's URL template is one the program can use: it starts with "http://" (any case).
bool IsHttpTemplate(const std::string& url);

// One line of an engine file: at least three fields, the second an "http://" URL; further
// fields are ignored, enabled is exactly "1".
std::optional<TSearchEngine> ParseEngineLine(const std::string& line);
std::string EngineLine(const TSearchEngine& engine);

// The accepted rows of an engine file in file order; a missing file gives none. Throws
// base::EFileError when the file exists but cannot be read.
std::vector<TSearchEngine> LoadEngineFile(const std::string& fileName);
// Replaces the file with the rows in their order. Throws base::EFileError.
void SaveEngineFile(const std::string& fileName, const std::vector<TSearchEngine>& engines);

}  // namespace quarvel::settings
