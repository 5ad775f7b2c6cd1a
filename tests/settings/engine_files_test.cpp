// The engine files: their line format read and written, the country file names, and the files
// that come with the program.

#include "settings/engine_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

namespace quarvel::settings {
namespace {

struct TLineCase {
  const char* Line;
  std::optional<TSearchEngine> Engine;
};

TEST(EngineLineTest, AcceptsThreeFieldLinesWithAnHttpTemplate) {
  const TLineCase cases[] = {
      {"Bing,http://b.test/?q={SEARCH_KEYWORD},1",
       TSearchEngine{"Bing", "http://b.test/?q={SEARCH_KEYWORD}", true}},
      {"\"My Engine\",http://x.test/?q=,0", TSearchEngine{"My Engine", "http://x.test/?q=", false}},
      {"\"Say \"\"hi\"\"\",http://x.test/,1", TSearchEngine{"Say \"hi\"", "http://x.test/", true}},
      {"  Spaced , HTTP://X.TEST/ ,yes,more,fields",
       TSearchEngine{"Spaced", "HTTP://X.TEST/", false}},
      {"百度,http://www.baidu.test/s?wd=,1", TSearchEngine{"百度", "http://www.baidu.test/s?wd=", true}},
      // A comma at the end is one more, empty, field: not "1".
      {"Trailing,http://x.test/,", TSearchEngine{"Trailing", "http://x.test/", false}},
      // Unquoted, a blank ends the name: the second field is no URL.
      {"My Engine,http://x.test/,1", std::nullopt},
      {"Two,http://x.test/", std::nullopt},
      {"Secure,https://x.test/?q=,1", std::nullopt},
      {"Files,ftp://x.test/,1", std::nullopt},
      {"", std::nullopt},
  };
  for (const TLineCase& c : cases) EXPECT_EQ(ParseEngineLine(c.Line), c.Engine) << c.Line;
}

TEST(EngineLineTest, NamesThatNeedQuotesAreWrittenQuotedAndReadBackWhole) {
  const std::pair<const char*, bool> names[] = {
      {"Plain", false},    {"百度", false},     {"My Engine", true},
      {"a,b", true},       {"say \"x\"", true}, {"tab\there", true}};
  for (const auto& [name, quoted] : names) {
    const TSearchEngine engine{name, "http://x.test/?q={SEARCH_KEYWORD}&a=1", false};
    const std::string line = EngineLine(engine);
    EXPECT_EQ(line.front() == '"', quoted) << line;
    EXPECT_EQ(ParseEngineLine(line), engine) << line;
  }
  EXPECT_EQ(EngineLine({"Bing", "http://b.test/?q=", true}), "Bing,http://b.test/?q=,1");
}

TEST(EngineFileTest, CountriesAndTheirFiles) {
  ASSERT_EQ(CountryCaptions().size(), static_cast<std::size_t>(CountryCount));
  EXPECT_EQ(CountryCaptions().front(), "美国");
  EXPECT_EQ(CountryCaptions()[9], "中国");
  EXPECT_EQ(CountryCaptions().back(), "英国");
  EXPECT_EQ(CountryFileName(0), "engine/usa.txt");
  EXPECT_EQ(CountryFileName(10), "engine/czechrepublic.txt");
  EXPECT_EQ(CountryFileName(17), "engine/hongkong.txt");
  EXPECT_EQ(CountryFileName(36), "engine/southafrica.txt");
  EXPECT_EQ(CountryFileName(43), "engine/uk.txt");
  EXPECT_EQ(CountryFileName(9), "engine/中国.txt");
  EXPECT_EQ(CountryFileName(40), "engine/中国台湾.txt");
  EXPECT_EQ(CountryFileName(44), "");
  EXPECT_EQ(CountryFileName(-1), "");
}

// Every country comes with engines a run can use, and no line of those files is skipped.
TEST(EngineFileTest, EveryCountryFileThatComesWithTheProgramIsUsable) {
  for (int country = 0; country < CountryCount; ++country) {
    const std::string file = std::string(QUARVEL_TEST_HOME_DIR) + "/" + CountryFileName(country);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = text.str().find("\r\n", at)) != std::string::npos; at += 2) {
      ++lines;
    }
    const std::vector<TSearchEngine> engines = LoadEngineFile(file);
    EXPECT_GE(engines.size(), 2u) << file;
    EXPECT_EQ(engines.size(), lines) << file;
    for (const TSearchEngine& engine : engines) {
      EXPECT_NE(engine.Url.find(SearchKeywordPlaceholder), std::string::npos) << engine.Url;
      EXPECT_TRUE(engine.Enabled) << engine.Url;
    }
  }
}

TEST(EngineFileTest, SavedRowsLoadBackInOrderAndAMissingFileIsEmpty) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("quarvel-engines-" + std::to_string(::getpid()) + ".txt");
  const std::vector<TSearchEngine> engines = {
      {"Zeta Search", "http://z.test/?q={SEARCH_KEYWORD}", true},
      {"alpha", "http://a.test/?q={SEARCH_KEYWORD}", false}};
  SaveEngineFile(file.string(), engines);
  EXPECT_EQ(LoadEngineFile(file.string()), engines);
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(),
            "\"Zeta Search\",http://z.test/?q={SEARCH_KEYWORD},1\r\n"
            "alpha,http://a.test/?q={SEARCH_KEYWORD},0\r\n");
  std::filesystem::remove(file);
  EXPECT_TRUE(LoadEngineFile(file.string()).empty());
}

}  // namespace
}  // namespace quarvel::settings
