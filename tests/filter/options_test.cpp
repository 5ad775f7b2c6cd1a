// The filter options and their file "EmailFilter.txt", written and read for real.
#include "filter/options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_utils.h"
#include "support/temp_folder.h"

namespace quarvel::filter {
namespace {

class OptionsFile : public testing::TempFolderTest {
 protected:
  // Built from the program's constant, while the tests read and write the literal
  // "EmailFilter.txt"; a changed constant would make them fail.
  std::string File() const { return Path(EmailFilterFileName); }
};

TEST_F(OptionsFile, DefaultsAreWrittenByteForByte) {
  TOptions defaults;
  defaults.SaveOptions(File());
  // Switches are written even when False, while empty lists and folders are left out altogether.
  // Lines end in CR LF, the last one included.
  EXPECT_EQ(Read("EmailFilter.txt"),
            "object TOptions\r\n"
            "  NoDuplicateDomains = False\r\n"
            "  NoDuplicateURLDomains = False\r\n"
            "  ExceptMailServices = False\r\n"
            "  MatchEmailAndDomain = False\r\n"
            "  Preference = False\r\n"
            "  RemoveDomains = False\r\n"
            "  IncludeWords = False\r\n"
            "  TitleIncludeWords = False\r\n"
            "  RemoveWords = False\r\n"
            "  RemoveDuplicates = True\r\n"
            "end\r\n");
}

TEST_F(OptionsFile, ListsAndFoldersAreWrittenInTheirPlacesAndReadBack) {
  TOptions written;
  written.NoDuplicateDomains = true;
  written.RemoveDuplicates = false;
  // The apostrophe cannot stand inside a quoted string, so it is written as character code 39
  // between two quoted parts: 'o'#39'reilly.com'.
  written.MailServicesList = {"hotmail.com", "o'reilly.com"};
  // The empty entry in the middle must survive as '' so that the entries after it keep their
  // positions.
  written.PreferencesList = {"info", "", "sales"};
  written.LastLoadFolder = "/home/me/列表/";
  written.TitleIncludeWordsList = {"联系我们"};
  written.ListColumnSizes = {"LvwSkipped_原因=120"};
  written.SaveOptions(File());
  const std::string text = Read("EmailFilter.txt");
  // One unbroken text from RemoveDuplicates to the end, so it also fixes the order of the
  // properties and shows that the unset lists and LastSaveFolder put nothing in between. Non-ASCII
  // text is written as it is, not as character codes.
  EXPECT_NE(text.find("  RemoveDuplicates = False\r\n"
                      "  MailServicesList.Strings = (\r\n"
                      "    'hotmail.com'\r\n"
                      "    'o'#39'reilly.com')\r\n"
                      "  PreferencesList.Strings = (\r\n"
                      "    'info'\r\n"
                      "    ''\r\n"
                      "    'sales')\r\n"
                      "  LastLoadFolder = '/home/me/列表/'\r\n"
                      "  TitleIncludeWordsList.Strings = (\r\n"
                      "    '联系我们')\r\n"
                      "  ListColumnSizes.Strings = (\r\n"
                      "    'LvwSkipped_原因=120')\r\n"
                      "end\r\n"),
            std::string::npos)
      << text;

  // A fresh object has the opposite value in both switches checked below, so a load that did
  // nothing would be noticed.
  TOptions read;
  read.LoadOptions(File());
  EXPECT_TRUE(read.NoDuplicateDomains);
  EXPECT_FALSE(read.RemoveDuplicates);
  EXPECT_EQ(read.MailServicesList, written.MailServicesList);
  EXPECT_EQ(read.PreferencesList, written.PreferencesList);
  EXPECT_EQ(read.LastLoadFolder, written.LastLoadFolder);
  EXPECT_EQ(read.LastSaveFolder, "");
  EXPECT_EQ(read.TitleIncludeWordsList, written.TitleIncludeWordsList);
  EXPECT_EQ(read.ListColumnSizes, written.ListColumnSizes);
}

TEST_F(OptionsFile, PropertiesAbsentFromTheFileKeepTheirValues) {
  Write("EmailFilter.txt", "object TOptions\r\n  IncludeWords = True\r\nend\r\n");
  TOptions options;
  // Set against its default, so a load that first reset everything to the defaults would turn it
  // back to true and fail.
  options.RemoveDuplicates = false;
  options.RemoveWordsList = {"spam"};
  options.LoadOptions(File());
  EXPECT_TRUE(options.IncludeWords);
  EXPECT_FALSE(options.RemoveDuplicates);
  EXPECT_EQ(options.RemoveWordsList, std::vector<std::string>{"spam"});
}

TEST_F(OptionsFile, AnUnknownPropertyKeepsWhatCameBeforeAndIgnoresTheRest) {
  Write("EmailFilter.txt",
        "object TOptions\r\n"
        "  RemoveWords = True\r\n"
        "  RemoveWordsList.Strings = (\r\n    'abuse')\r\n"
        "  ShowSplash = True\r\n"
        "  IncludeWords = True\r\n"
        "end\r\n");
  TOptions options;
  // Properties are applied as they are read, and reading stops quietly at ShowSplash. RemoveWords
  // and its list are already set by then; IncludeWords comes after it and stays False.
  options.LoadOptions(File());
  EXPECT_TRUE(options.RemoveWords);
  EXPECT_EQ(options.RemoveWordsList, std::vector<std::string>{"abuse"});
  EXPECT_FALSE(options.IncludeWords);
}

TEST_F(OptionsFile, MissingOrBrokenFilesLeaveTheDefaults) {
  TOptions options;
  options.LoadOptions(File());
  EXPECT_TRUE(options.RemoveDuplicates);
  // In turn: an empty file, no object at all, a value cut off after the equals sign, another class
  // name, and a string where a switch is expected. None of them may throw or change the switch.
  for (const char* broken : {"", "garbage", "object TOptions\r\n  RemoveDuplicates = ",
                             "object TOther\r\n  RemoveDuplicates = False\r\nend\r\n",
                             "object TOptions\r\n  RemoveDuplicates = 'yes'\r\nend\r\n"}) {
    Write("EmailFilter.txt", broken);
    TOptions fresh;
    fresh.LoadOptions(File());
    // This switch is the telling one because it is true by default, so a False wrongly taken from
    // the TOther text would show.
    EXPECT_TRUE(fresh.RemoveDuplicates) << broken;
  }
}

TEST_F(OptionsFile, AnUnwritableFileIsAnError) {
  TOptions options;
  // Saving does not create the missing folder. Unlike loading, which passes over a missing file in
  // silence, it reports the failure to the caller.
  EXPECT_THROW(options.SaveOptions(Path("no-such-folder/EmailFilter.txt")), base::EFileError);
}

TEST(ColumnSizes, AreNameValueEntriesFoundIgnoringCase) {
  TOptions options;
  // Names are compared ignoring case and end at the first equals sign, so the third entry has the
  // value "x=1". The first has no equals sign and is passed over, which lets the second answer
  // with 90.
  options.ListColumnSizes = {"LvwInput_Email", "lvwinput_email=90", "LvwInput_URL=x=1"};
  EXPECT_EQ(options.ColumnSize("LvwInput_Email"), "90");  // an entry without "=" names nothing
  EXPECT_EQ(options.ColumnSize("LvwInput_URL"), "x=1");
  // An unknown name gives an empty string, not an error.
  EXPECT_EQ(options.ColumnSize("LvwInput_标题"), "");
  options.SetColumnSize("LvwInput_Email", "120");
  options.SetColumnSize("LvwInput_标题", "300");
  // Setting a known name replaces its entry in place and takes over the new spelling, so
  // lvwinput_email=90 becomes LvwInput_Email=120. A new name goes to the end, and the entry
  // without an equals sign stays untouched.
  EXPECT_EQ(options.ListColumnSizes,
            (std::vector<std::string>{"LvwInput_Email", "LvwInput_Email=120", "LvwInput_URL=x=1",
                                      "LvwInput_标题=300"}));
}

}  // namespace
}  // namespace quarvel::filter
