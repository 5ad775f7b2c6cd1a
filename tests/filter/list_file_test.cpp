// The field form of the filter tool's list files, and how a loaded line becomes a row.
#include "filter/list_file.h"

#include <gtest/gtest.h>

#include "allocated_bytes.h"
#include "base/comma_text.h"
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

// A row of 200,000 fields (4 MB) is read whole, and the work grows with the row: the title is
// made by appending each field, never by copying what it holds so far once per field.
TEST(ListRows, AVeryLongRowCostsWorkInProportionToItsSize) {
  constexpr int Words = 200000;
  std::string line = "Contact,info@shop.com,http://www.shop.com/";
  for (int i = 0; i < Words; ++i) line += ",word-of-the-title-" + std::to_string(100000 + i);
  ASSERT_GT(line.size(), 4u << 20);
  const Fields fields = base::CommaTextFields(line);
  ASSERT_EQ(fields.size(), Words + 3u);

  const std::size_t before = testing::AllocatedBytes();
  const auto row = RowOfFields(fields);
  const std::size_t allocated = testing::AllocatedBytes() - before;

  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Address, "info@shop.com");
  EXPECT_EQ(row->URL, "http://www.shop.com/");
  EXPECT_TRUE(row->Title.starts_with("Contact;word-of-the-title-100000;word-of-the-title-100001;"));
  EXPECT_TRUE(row->Title.ends_with(";word-of-the-title-" + std::to_string(100000 + Words - 1)));
  EXPECT_EQ(row->Title.size(), line.size() - std::string(",info@shop.com,http://www.shop.com/").size());
  // The title's own growth (doubling) and the copies of the address and URL: a few times the row.
  EXPECT_LT(allocated, 4 * line.size()) << allocated << " bytes allocated for a row of " << line.size();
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
