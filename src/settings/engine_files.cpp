/*
 * Maps a country index to its engine file and converts such files to and from lists of engines.
 * Loading splits the text at CR LF and passes each line through the parser, which drops lines it
 * cannot accept; saving writes every engine back in the same comma-text form. A load followed by a
 * save therefore removes rejected lines from the file.
 */
#include "settings/engine_files.h"

#include <filesystem>

#include "base/comma_text.h"
#include "base/file_utils.h"
#include "base/text_compare.h"

namespace quarvel::settings {

// The position is the country's index, which the cases in CountryFileName rely on, so reordering
// needs both changed together.
const std::vector<std::string>& CountryCaptions() {
  static const std::vector<std::string> captions = {
      "美国",   "阿拉伯",   "阿根廷", "澳大利亚", "奥地利", "比利时",   "巴西",       "加拿大",
      "智利",   "中国",     "捷克共和国", "丹麦", "爱沙尼亚", "芬兰",   "法国",       "德国",
      "希腊",   "香港",     "匈牙利", "冰岛",     "印度",   "爱尔兰",   "以色列",     "意大利",
      "日本",   "韩国",     "墨西哥", "荷兰",     "新西兰", "挪威",     "波兰",       "葡萄牙",
      "罗马尼亚", "俄罗斯", "新加坡", "斯洛伐克", "南非",   "西班牙",   "瑞典",       "瑞士",
      "中国台湾", "土耳其", "乌克兰", "英国",
  };
  return captions;
}

std::string CountryFileName(int countryIndex) {
  // These five have fixed file names; other countries use their caption, so index 9 gives
  // "engine/中国.txt".
  switch (countryIndex) {
    case 0: return "engine/usa.txt";
    case 10: return "engine/czechrepublic.txt";
    case 17: return "engine/hongkong.txt";
    case 36: return "engine/southafrica.txt";
    case 43: return "engine/uk.txt";
    default: break;
  }
  // The range is checked before the cast, as -1 would turn into a huge index. CountryCount must
  // match the number of captions.
  if (countryIndex < 0 || countryIndex >= CountryCount) return {};
  return "engine/" + CountryCaptions()[static_cast<std::size_t>(countryIndex)] + ".txt";
}

bool IsHttpTemplate(const std::string& url) {
  return base::LowerAscii(url.substr(0, 7)) == "http://";
}

std::optional<TSearchEngine> ParseEngineLine(const std::string& line) {
  const std::vector<std::string> fields = base::CommaTextFields(line);
  if (fields.size() < 3 || !IsHttpTemplate(fields[1])) return std::nullopt;
  return TSearchEngine{fields[0], fields[1], fields[2] == "1"};
}

std::string EngineLine(const TSearchEngine& engine) {
  return base::CommaText({engine.Name, engine.Url, engine.Enabled ? "1" : "0"});
}

std::vector<TSearchEngine> LoadEngineFile(const std::string& fileName) {
  std::vector<TSearchEngine> engines;
  std::error_code ec;
  // The error_code form makes a failed lookup count as a missing file where the other overload
  // would throw.
  if (!std::filesystem::is_regular_file(fileName, ec)) return engines;
  const std::string text = base::LoadTextFile(fileName);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    const std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto engine = ParseEngineLine(line)) engines.push_back(std::move(*engine));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return engines;
}

void SaveEngineFile(const std::string& fileName, const std::vector<TSearchEngine>& engines) {
  std::string text;
  for (const TSearchEngine& engine : engines) text += EngineLine(engine) + "\r\n";
  base::SaveTextFile(fileName, text);
}

}  // namespace quarvel::settings
