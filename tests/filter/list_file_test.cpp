// The field form of the filter tool's list files, and how a loaded line becomes a row.
#include "filter/list_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace quarvel::filter {
namespace {

using Fields = std::vector<std::string>;

TEST(ListRows, TellTheFieldsApartByTheirLook) {
  const std::pair<Fields, TListRow> cases[] = {
      {{"a@b.com", "http://b.com/", "Title"}, {"a@b.com", "http://b.com/", "Title"}},
      {{"Title", "a@b.com", "http://b.com/"}, {"a@b.com", "http://b.com/", "Title"}},
      {{"WWW.b.com", "Home", "a@b.com"}, {"a@b.com", "WWW.b.com", "Home"}},
      {{"ftp.b.com/pub", "a@b.com"}, {"a@b.com", "ftp.b.com/pub", ""}},
      // The last of each kind wins; earlier ones go to the title.
      {{"x@y.com", "http://one/", "a@b.com", "http://two/"},
       {"a@b.com", "http://two/", "x@y.com;http://one/"}},
      // An unquoted title with spaces, and blank fields left out.
      {{"Contact", "", "us", "  ", "today", "a@b.com"}, {"a@b.com", "", "Contact;us;today"}},
      {{"", "  Padded  ", "a@b.com"}, {"a@b.com", "", "Padded"}},
  };
  for (const auto& [fields, row] : cases) {
    const auto read = RowOfFields(fields);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, row) << read->Address << "|" << read->URL << "|" << read->Title;
  }
  EXPECT_FALSE(RowOfFields({"no address here", "http://b.com/"}).has_value());
  EXPECT_FALSE(RowOfFields({}).has_value());
}

class ListFile : public testing::TempFolderTest {};

TEST_F(ListFile, GivesEveryLineWithItsProgress) {
  Write("list.txt", "Title,a@b.com,http://b.com/\r\nno address\r\n\r\nc@d.com\r\n");
  std::vector<std::optional<TListRow>> rows;
  std::vector<int> percents;
  ReadListFile(Path("list.txt"), [&](std::optional<TListRow> row, int percent) {
    rows.push_back(std::move(row));
    percents.push_back(percent);
  });
  ASSERT_EQ(rows.size(), 3u);  // the empty line is no line
  EXPECT_EQ(rows[0], (TListRow{"a@b.com", "http://b.com/", "Title"}));
  EXPECT_FALSE(rows[1].has_value());
  EXPECT_EQ(rows[2], (TListRow{"c@d.com", "", ""}));
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  EXPECT_THROW(ReadListFile(Path("missing.txt"), [](std::optional<TListRow>, int) {}),
               std::exception);
}

}  // namespace
}  // namespace quarvel::filter
