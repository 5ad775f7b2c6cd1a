// The Excel save against real readers: xlrd (strict about BIFF5) for the Excel 5.0 workbook,
// openpyxl for the ".xlsx" one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/codepage.h"
#include "output/biff5_workbook.h"
#include "output/excel_save.h"
#include "output/xlsx_workbook.h"
#include "support/python_reader.h"
#include "support/temp_folder.h"

namespace quarvel::output {
namespace {

// Every cell of the first sheet, one line each: "row,column,kind,value".
constexpr const char* XlrdCells = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print("sheets", book.nsheets, sheet.name, "codepage", book.codepage)
font = book.font_list[0]
print("font", font.name, font.height)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        kind = "number" if cell.ctype == xlrd.XL_CELL_NUMBER else "text"
        print("%d,%d,%s,%s" % (r, c, kind, repr(cell.value) if kind == "number" else cell.value))
)";

// openpyxl counts rows and columns from 1, so the script subtracts 1 to match xlrd. Numbers go
// through float() because openpyxl gives a whole number back as an int: 755 has to print as
// "755.0", as it does from xlrd.
constexpr const char* OpenpyxlCells = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
print("sheets", len(book.worksheets), sheet.title)
font = sheet.cell(1, 1).font
print("font", font.name, font.sz)
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        kind = "number" if isinstance(cell.value, (int, float)) else "text"
        print("%d,%d,%s,%s" % (cell.row - 1, cell.column - 1, kind,
                               repr(float(cell.value)) if kind == "number" else cell.value))
)";

// Longer than the 253 that a data cell keeps in either workbook, so the cut shows in both.
const std::string Long300(300, 'x');
const std::string Chinese = "联系我们 - 深圳市电子有限公司";

// Column 0 is a row's own value; columns 1 and 2 are the entries of its list. The values sit on
// the borders between number and text: a leading zero, an exponent with spaces around it, a comma
// inside digits, markup characters, and one empty cell.
TSaveJob EmailJob() {
  TSaveJob job;
  job.Source = EmailSource;
  job.Columns = {0, 1, 2};
  job.Captions = {"Email", "URL", "标题"};
  job.Rows = {{"0755", {"0755-1234 5678", Chinese}},
              {"sales@example.com", {"", Long300}},
              {" -12.5e1 ", {"<script>", "1,234"}}};
  return job;
}

// The cells the e-mail job gives in every workbook.
std::string ExpectedCells(const std::string& cut300) {
  // There is no "2,1" line because that URL is empty and both scripts skip empty cells. "0755" has
  // become the number 755.0 and " -12.5e1 " is -125.0, while "1,234" stays text because of its
  // comma.
  return "0,0,text,Email\n0,1,text,URL\n0,2,text,标题\n"
         "1,0,number,755.0\n1,1,text,0755-1234 5678\n1,2,text," + Chinese + "\n"
         "2,0,text,sales@example.com\n2,2,text," + cut300 + "\n"
         "3,0,number,-125.0\n3,1,text,<script>\n3,2,text,1,234\n";
}

class WorkbookTest : public testing::TempFolderTest {
 protected:
  // Returns the full path so that the call can stand as an argument of RunPython: the workbook is
  // then written before the reader starts.
  std::string Save(TWorkbookWriter& writer, const std::string& name, const TSaveJob& job) {
    WriteWorkbook(writer, Path(name), job);
    return Path(name);
  }
};

TEST_F(WorkbookTest, Excel5WorkbookReadsBackInXlrd) {
  TBiff5Workbook writer;
  const std::string out = testing::RunPython(XlrdCells, Save(writer, "list.xls", EmailJob()));
  // xlrd gives the font height in twentieths of a point, so 200 is the same size as the 10.0
  // points openpyxl reports below.
  EXPECT_EQ(out, "sheets 1 Sheet1 codepage 936\nfont 宋体 200\n" +
                     ExpectedCells(std::string(253, 'x')));
}

TEST_F(WorkbookTest, XlsxWorkbookReadsBackInOpenpyxl) {
  TXlsxWorkbook writer;
  const std::string out = testing::RunPython(OpenpyxlCells, Save(writer, "list.xlsx", EmailJob()));
  EXPECT_EQ(out, "sheets 1 Sheet1\nfont 宋体 10.0\n" + ExpectedCells(std::string(253, 'x')));
}

TEST_F(WorkbookTest, ChineseCellsKeepWholeCharactersWithinTheByteLimitOfExcel5) {
  TBiff5Workbook biff5;
  TXlsxWorkbook xlsx;
  std::string chinese;
  for (int i = 0; i < 200; ++i) chinese += "网";
  // The character takes three bytes in this UTF-8 source but two in code page 936. Within 253
  // bytes 126 of them fit (252); a 127th would need 254, and half a character must not be left
  // behind.
  EXPECT_EQ(biff5.CutCell(chinese), chinese.substr(0, 126 * 3));  // 252 bytes in code page 936
  EXPECT_EQ(xlsx.CutCell(chinese), chinese);                      // 200 characters fit
  // One single-byte letter in front fills the limit exactly: 1 + 126 * 2 = 253. The substr counts
  // UTF-8 bytes, hence 1 + 126 * 3.
  EXPECT_EQ(biff5.CutCell("a" + chinese), ("a" + chinese).substr(0, 1 + 126 * 3));
  // The ".xlsx" writer has the limit of 253 too, but counts characters instead of bytes.
  EXPECT_EQ(xlsx.CutCell(std::string(300, 'y')), std::string(253, 'y'));

  TSaveJob job;
  job.Columns = {0};
  job.Captions = {"标题"};
  job.Rows = {{chinese, {}}};
  const std::string out = testing::RunPython(XlrdCells, Save(biff5, "long.xls", job));
  // The same cut has to happen on the way through WriteWorkbook, not just in a direct call of
  // CutCell. Searching for the whole line, with its line end, also rules out a longer cell.
  EXPECT_NE(out.find("1,0,text," + chinese.substr(0, 126 * 3) + "\n"), std::string::npos) << out;
}

TEST_F(WorkbookTest, FullSheetListsItsAllocationSectorsBeyondTheHeader) {
  // Every row of an Excel 5.0 sheet, about 9 MB: more allocation sectors than the compound
  // file's header has room for. One row more is refused.
  TSaveJob job;
  job.Columns = {0, 1, 2};
  job.Captions = {"Email", "URL", "标题"};
  // The captions take sheet row 0, so entry i lands in row i + 1. The 16384 rows read back below
  // are one caption row and MaxRow = 16383 entries.
  for (int i = 0; i < TBiff5Workbook::MaxRow; ++i) {
    const std::string n = std::to_string(i);
    // The running number makes each address and URL different. In the third column the 250 letters
    // and up to five digits reach 255 bytes, so the longer ones are cut to 253.
    job.Rows.push_back({"user" + n + "@example.com",
                        {"http://www.example.com/" + std::string(150, 'p') + n,
                         std::string(250, 't') + n}});
  }
  TBiff5Workbook writer;
  const std::string file = Save(writer, "full.xls", job);
  // The header of a compound file lists 109 allocation sectors; each has 128 entries, and each
  // entry stands for a 512-byte sector. That covers 109 * 128 * 512 = 7,143,424 bytes, and the
  // file must be larger than this for the test to reach the case it is about.
  const std::string out = testing::RunPython(R"(
import os, sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(os.path.getsize(sys.argv[1]) > 109 * 128 * 512, sheet.nrows, sheet.cell_value(16383, 0))
)", file);
  // Sheet row 16383 is the last one and holds entry 16382, because of the caption row.
  EXPECT_EQ(out, "True 16384 user16382@example.com\n");

  // Now 16384 entries and the captions would need 16385 rows. The refusal is checked with a fresh
  // writer, so nothing left from the first save plays a part.
  job.Rows.push_back({"one@more.com", {}});
  TBiff5Workbook full;
  EXPECT_THROW(WriteWorkbook(full, Path("over.xls"), job), EWorkbookError);
}

TEST_F(WorkbookTest, TextTakesTheWorkbookCodePageOfTheFileCodePage) {
  EXPECT_EQ(WorkbookCodePage("UTF-8"), 936);
  // An Excel 5.0 workbook stores its text in one code page. Names of encodings without a match of
  // their own here, such as UTF-8 and GB18030, end up at 936, and the spelling of the prefix
  // ("cp", "WINDOWS-", "CP") makes no difference.
  EXPECT_EQ(WorkbookCodePage("GB18030"), 936);
  EXPECT_EQ(WorkbookCodePage("cp1252"), 1252);
  EXPECT_EQ(WorkbookCodePage("WINDOWS-1251"), 1251);
  EXPECT_EQ(WorkbookCodePage("BIG5"), 950);
  EXPECT_EQ(WorkbookCodePage("CP65001"), 936);

  // The setting is shared by the whole program and is replaced as soon as the writer exists. The
  // 1252 read back therefore shows that the writer takes its code page when it is constructed, not
  // when it saves.
  base::SetFileCodePage("CP1252");
  TBiff5Workbook writer;
  base::SetFileCodePage("");
  TSaveJob job;
  job.Columns = {0};
  job.Captions = {"Société"};
  const std::string out = testing::RunPython(XlrdCells, Save(writer, "western.xls", job));
  // The font keeps its name in a code page without Chinese characters.
  EXPECT_EQ(out, "sheets 1 Sheet1 codepage 1252\nfont SimSun 200\n0,0,text,Société\n");
}

TEST_F(WorkbookTest, WriterFaultsAreReportedWithTheirMessages) {
  // Gives the text of the error, or "no error" when the action passes, so a missing exception
  // shows up as an ordinary mismatch. Exceptions of other types are not caught and fail the test
  // themselves.
  const auto message = [](const std::function<void()>& action) {
    try {
      action();
    } catch (const EWorkbookError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  for (const bool xlsx : {false, true}) {
    SCOPED_TRACE(xlsx ? "xlsx" : "xls");
    // The two arms have different pointer types, so the first one is spelled as a pointer to the
    // base class and the second converts to it.
    std::unique_ptr<TWorkbookWriter> writer =
        xlsx ? std::unique_ptr<TWorkbookWriter>(new TXlsxWorkbook) : std::make_unique<TBiff5Workbook>();
    EXPECT_EQ(message([&] { writer->WriteText(0, 0, "a"); }), "Can not write cells when file is closed");
    EXPECT_EQ(message([&] { writer->WriteNumber(0, 0, 1); }), "Can not write cells when file is closed");
    EXPECT_EQ(message([&] { writer->Open(""); }), "Filename is missing");
    // This call is not wrapped: it must succeed, which also shows that the refused Open before it
    // left the writer closed.
    writer->Open(Path(xlsx ? "f.xlsx" : "f.xls"));
    EXPECT_EQ(message([&] { writer->Open(Path("g.xls")); }), "File is already open");
    writer->Close();
  }
  TBiff5Workbook unnamed;
  unnamed.SheetName.clear();
  EXPECT_EQ(message([&] { unnamed.Open(Path("h.xls")); }), "Sheet Name is missing");
}

TEST_F(WorkbookTest, OverlongHeaderFailsTheSaveButTheWorkbookIsClosedAndWritten) {
  TSaveJob job;
  job.Columns = {0, 1};
  // Captions are not cut the way data cells are: 256 bytes go over the 255 that a cell can hold,
  // and the writer throws instead of shortening.
  job.Captions = {"Email", std::string(256, 'c')};
  job.Rows = {{"a@b.com", {"x"}}};
  TBiff5Workbook writer;
  try {
    WriteWorkbook(writer, Path("header.xls"), job);
    FAIL() << "no error";
  } catch (const EWorkbookError& error) {
    EXPECT_STREQ(error.what(), "Cell R0,C1: String length more than 255 bytes");
  }
  // The error must not leave the file open or half written. xlrd has to be able to load it, and
  // the caption written before the failing one must be there.
  EXPECT_FALSE(writer.IsOpen());
  const std::string out = testing::RunPython(XlrdCells, Path("header.xls"));
  EXPECT_NE(out.find("0,0,text,Email\n"), std::string::npos) << out;
}

// "Whole" is about the text, not the value: the entire cell has to be one number, so "12.5" passes
// and "12a" does not.
TEST(CellNumberTest, ReadsWholeNumbersOnly) {
  const std::pair<const char*, double> numbers[] = {
      {"0755", 755}, {"12.5", 12.5}, {" 42 ", 42}, {"+3", 3}, {"-0.5", -0.5}, {".5", 0.5},
      {"5.", 5},     {"1e3", 1000},  {"2E-2", 0.02}};
  for (const auto& [text, expected] : numbers) {
    double value = 0;
    EXPECT_TRUE(ReadCellNumber(text, value)) << text;
    EXPECT_DOUBLE_EQ(value, expected) << text;
  }
  // Spaces around a number are accepted but not inside it. Also refused are forms that the C
  // library's strtod would take (inf, nan, 0x10), "1e999", which is beyond the range of a double,
  // and full-width digits.
  for (const char* text : {"", " ", "0755-1234567", "1,234", "12a", "inf", "nan", "0x10", "-",
                           ".", "+-5", "1e", "1e999", "1 2", "１２"}) {
    double value = 0;
    EXPECT_FALSE(ReadCellNumber(text, value)) << text;
  }
}

}  // namespace
}  // namespace quarvel::output
