// The four delimiter forms and the HTML report, written to real files; CSV read back by
// Python's csv module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codepage.h"
#include "output/html_report.h"
#include "output/text_save.h"
#include "support/python_reader.h"
#include "support/temp_folder.h"

namespace quarvel::output {
namespace {

using base::TTextFileWriter;

// Fills in a save job as the writers expect it. The captions follow the chosen columns, so {0, 2}
// gives "Email" and "标题", while the rows keep all their cells. Each column number has to be below
// the number of captions.
TSaveJob Job(int source, std::vector<std::size_t> columns, std::vector<ui::ListItem> rows,
             std::vector<std::string> allCaptions) {
  TSaveJob job;
  job.Source = source;
  for (std::size_t column : columns) job.Captions.push_back(allCaptions[column]);
  // Moved from only after the loop above has read the column numbers.
  job.Columns = std::move(columns);
  job.Rows = std::move(rows);
  return job;
}

const std::vector<std::string> EmailCaptions = {"Email", "URL", "标题"};
// The first text of a row is column 0; the inner list holds columns 1 and up.
const std::vector<ui::ListItem> TwoEmails = {{"a@x.com", {"http://x.com/", "X 公司"}},
                                             {"b@y.org", {"http://y.org/c", "Y"}}};

class TextSaveTest : public testing::TempFolderTest {
 protected:
  std::string WriteText(const TSaveJob& job, const TDelimiterForm& form) {
    // Create mode starts the file anew, so repeated calls in one test do not add up.
    TTextFileWriter file(Path("out.txt"), TTextFileWriter::TMode::Create);
    WriteDelimitedText(file, job, form);
    // Closed before reading, so that text still held by the writer is in the file.
    file.Close();
    return Read("out.txt");
  }
  std::string WriteHtml(const TSaveJob& job) {
    TTextFileWriter file(Path("out.html"), TTextFileWriter::TMode::Create);
    WriteHtmlReport(file, job, "http://home.example/");
    file.Close();
    return Read("out.html");
  }
};

TEST_F(TextSaveTest, DelimiterFormsWriteTheirHeadersCellsAndTrimmedLines) {
  const ui::ListItem empty{"", {"", ""}};
  struct TCase {
    const char* Name;
    TDelimiterForm Form;
    std::vector<std::size_t> Columns;
    std::vector<ui::ListItem> Rows;
    std::string Expected;
  };
  // Form 0 is one cell per line, 1 Tab, 2 CSV and 3 the other character, which alone uses the
  // second argument. CSV and Tab write a header, as does form 3 when its character is a tab. Form
  // 0 puts an empty line after a row of several cells but not after a single cell, and an empty
  // single cell leaves no line at all.
  const TCase cases[] = {
      {"CSV, three columns", DelimiterForm(2, ";"), {0, 1, 2}, TwoEmails,
       "\"Email\",\"URL\",\"标题\"\r\n\"a@x.com\",\"http://x.com/\",\"X 公司\"\r\n"
       "\"b@y.org\",\"http://y.org/c\",\"Y\"\r\n"},
      {"行, one column", DelimiterForm(0, ";"), {0}, TwoEmails, "a@x.com\r\nb@y.org\r\n"},
      {"行, two columns", DelimiterForm(0, ";"), {0, 1}, TwoEmails,
       "a@x.com\r\nhttp://x.com/\r\n\r\nb@y.org\r\nhttp://y.org/c\r\n\r\n"},
      {"Tab", DelimiterForm(1, ";"), {0, 2}, TwoEmails,
       "Email\t标题\r\na@x.com\tX 公司\r\nb@y.org\tY\r\n"},
      {"其他字符 ;", DelimiterForm(3, ";"), {0, 1}, TwoEmails,
       "a@x.com;http://x.com/\r\nb@y.org;http://y.org/c\r\n"},
      {"其他字符 of several bytes", DelimiterForm(3, "；"), {0, 1}, TwoEmails,
       "a@x.com；http://x.com/\r\nb@y.org；http://y.org/c\r\n"},
      {"其他字符 TAB has the header", DelimiterForm(3, "\t"), {0}, TwoEmails,
       "Email\r\na@x.com\r\nb@y.org\r\n"},
      {"empty 其他字符 is 行", DelimiterForm(3, ""), {0, 1}, TwoEmails,
       "a@x.com\r\nhttp://x.com/\r\n\r\nb@y.org\r\nhttp://y.org/c\r\n\r\n"},
      {"行, empty cell", DelimiterForm(0, ";"), {0}, {empty}, ""},
      {"CSV, empty cell", DelimiterForm(2, ";"), {0}, {empty}, "\"Email\"\r\n\"\"\r\n"},
      {"Tab, empty cells", DelimiterForm(1, ";"), {0, 1, 2}, {empty},
       "Email\tURL\t标题\r\n\t\t\r\n"},
      {"CSV, no column", DelimiterForm(2, ";"), {}, TwoEmails, "\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    int written = 0;
    TSaveJob job = Job(EmailSource, c.Columns, c.Rows, EmailCaptions);
    job.RowWritten = [&written] { ++written; };
    EXPECT_EQ(WriteText(job, c.Form), c.Expected);
    // The callback comes once for each row written: 2 for TwoEmails, 1 for the single empty row.
    // It stays at 0 when the row leaves no text in the file or when no column is chosen.
    EXPECT_EQ(written, c.Expected.empty() || c.Columns.empty() ? 0 : 1 + (c.Rows.size() > 1));
  }
}

TEST_F(TextSaveTest, CsvWithQuotesAndCommasReadsBackWholeInPythonsCsvModule) {
  // The cells hold what a CSV reader could stumble over: commas, quotes at the start and inside,
  // quotes already doubled, and empty cells.
  const std::vector<ui::ListItem> rows = {
      {"a@x.com", {"http://x.com/?a=1,2", "\"Best\" prices, \"cheap\", fast"}},
      {"b@y.org", {"http://y.org/", "He said \"\"hi\"\""}},
      {"c@z.net", {"", ""}}};
  WriteText(Job(EmailSource, {0, 1, 2}, rows, EmailCaptions), DelimiterForm(2, ";"));
  const std::string out = testing::RunPython(R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    for row in csv.reader(f):
        print(len(row), "|".join(row))
)", Path("out.txt"));
  // The leading 3 is the number of fields Python found, so a comma or quote that split a cell
  // would change it.
  EXPECT_EQ(out,
            "3 Email|URL|标题\n"
            "3 a@x.com|http://x.com/?a=1,2|\"Best\" prices, \"cheap\", fast\n"
            "3 b@y.org|http://y.org/|He said \"\"hi\"\"\n"
            "3 c@z.net||\n");
}

// A cell that a spreadsheet program would run as a formula gets a leading "'" in the CSV form,
// the guard that makes it text; the other forms write it as it is.
TEST_F(TextSaveTest, CsvCellsThatWouldRunAsFormulasAreGuarded) {
  const std::vector<ui::ListItem> rows = {
      {"@sum@x.com", {"=HYPERLINK(\"http://evil.example/\",\"click\")", "+1 offer"}},
      {"-2+3@x.com", {"\tpadded", "\rreturn"}},
      {"a=b@x.com", {"http://x.com/?q=1", " =not first"}},
      {"", {"'quoted", "-"}}};
  WriteText(Job(EmailSource, {0, 1, 2}, rows, EmailCaptions), DelimiterForm(2, ";"));
  EXPECT_EQ(Read("out.txt"),
            "\"Email\",\"URL\",\"标题\"\r\n"
            "\"'@sum@x.com\",\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"click\"\")\","
            "\"'+1 offer\"\r\n"
            "\"'-2+3@x.com\",\"'\tpadded\",\"'\rreturn\"\r\n"
            "\"a=b@x.com\",\"http://x.com/?q=1\",\" =not first\"\r\n"
            "\"\",\"'quoted\",\"'-\"\r\n");
  EXPECT_EQ(WriteText(Job(EmailSource, {0, 1}, rows, EmailCaptions), DelimiterForm(3, ";")),
            "@sum@x.com;=HYPERLINK(\"http://evil.example/\",\"click\")\r\n"
            "-2+3@x.com;\tpadded\r\n"
            "a=b@x.com;http://x.com/?q=1\r\n"
            ";'quoted\r\n");
}

TEST_F(TextSaveTest, TextIsWrittenInTheFileCodePage) {
  base::SetFileCodePage("GB18030");
  WriteText(Job(EmailSource, {2}, TwoEmails, EmailCaptions), DelimiterForm(0, ";"));
  base::SetFileCodePage("");
  // The two characters of 公司 take two bytes each, B9 AB and CB BE; the ASCII text is the same as
  // in UTF-8.
  EXPECT_EQ(Read("out.txt"), "X \xB9\xAB\xCB\xBE\r\nY\r\n");
}

// ---- The HTML report ------------------------------------------------------------------------

const std::string Head =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n\r"
    "<title>Quarvel - 已提取的数据</title>\n\r</head>\n\r<body bgcolor=\"#FFFFFF\">\n\r\n";
const std::string Closing =
    "<hr size=\"0\"><p><font size=\"1\" face=\"Verdana\">该报告由“Quarvel”生成 - </font><a "
    "href=\"http://home.example/\"><font size=\"1\" face=\"Verdana\">http://home.example/</font>"
    "</a><font size=\"1\" face=\"Verdana\"> </font></p></body></html>\r\n";

// The parameters follow the order of the page: link target, link text, the larger line, the
// coloured address, then the text after the break. That is why e comes before d. Nothing is
// escaped here, so callers pass text that already is.
std::string Row(const std::string& a, const std::string& b, const std::string& c,
                const std::string& e, const std::string& d) {
  return "<p><a href=\"" + a + "\">" + b + "</a><font size=\"2\"><br> </font><font size=\"3\">" +
         c + "</font><font size=\"2\"><br></font>" + e + " <font size=\"2\"></font><br>" + d +
         "</p> \r\n";
}

// Expects the address in its escaped form too, as the escaping test passes it.
std::string Green(const std::string& url) {
  return "<font color=\"#008000\" size=\"2\">" + url + "</font>";
}

TEST_F(TextSaveTest, HtmlReportOfTheEmailList) {
  // With the title column chosen, the title is the link text and the address moves to the green
  // line; the e-mail address is the larger line in both reports.
  EXPECT_EQ(WriteHtml(Job(EmailSource, {0, 1, 2}, TwoEmails, EmailCaptions)),
            Head + Row("http://x.com/", "X 公司", "a@x.com", Green("http://x.com/"), "") +
                Row("http://y.org/c", "Y", "b@y.org", Green("http://y.org/c"), "") + Closing);
  // Without the title the link shows the URL and no green URL line is written.
  EXPECT_EQ(WriteHtml(Job(EmailSource, {0, 1}, {TwoEmails[0]}, EmailCaptions)),
            Head + Row("http://x.com/", "http://x.com/", "a@x.com", "", "") + Closing);
}

TEST_F(TextSaveTest, HtmlReportEscapesEveryCell) {
  const std::vector<ui::ListItem> rows = {
      {"<script>alert(1)</script>@x.com", {"http://x.com/?a=1&b=\"2\"", "<b>T&C</b>"}}};
  // The page address appears twice, in href and on the green line, and is escaped in both. A raw
  // quote in href would end the attribute early, and a raw "<" in a cell would start a tag.
  EXPECT_EQ(WriteHtml(Job(EmailSource, {0, 1, 2}, rows, EmailCaptions)),
            Head +
                Row("http://x.com/?a=1&amp;b=&quot;2&quot;", "&lt;b&gt;T&amp;C&lt;/b&gt;",
                    "&lt;script&gt;alert(1)&lt;/script&gt;@x.com",
                    Green("http://x.com/?a=1&amp;b=&quot;2&quot;"), "") +
                Closing);
}

TEST_F(TextSaveTest, HtmlReportOfThePhoneAndMetaTagLists) {
  const std::vector<std::string> telCaptions = {"电话", "来源", "标签", "URL", "标题"};
  // Column 2 holds the tag "T" and is left out of the chosen columns below; the report can still
  // show "T: S" because the row carries its cells whole.
  const std::vector<ui::ListItem> tel = {{"0755-123", {"S", "T", "http://t.cn/", "Title"}}};
  // The source brings its tag along, also when the tag column is not ticked.
  EXPECT_EQ(WriteHtml(Job(TelSource, {0, 1, 3, 4}, tel, telCaptions)),
            Head + Row("http://t.cn/", "Title", "0755-123", Green("http://t.cn/"),
                       "关键字: <font size=\"2\">&quot;T: S&quot;</font>") + Closing);

  const std::vector<std::string> metaCaptions = {"URL", "基本", "域", "标题", "描述", "关键字"};
  // The second row has a title, a description and keywords but no address, and the report leaves
  // it out. The keywords of the first appear without a tag before them.
  const std::vector<ui::ListItem> meta = {
      {"http://m.cn/", {"http://m.cn/", "m.cn", "M", "Desc", "k1, k2"}},
      {"", {"", "", "No page", "D", "k"}}};
  EXPECT_EQ(WriteHtml(Job(MetaTagSource, {0, 1, 2, 3, 4, 5}, meta, metaCaptions)),
            Head + Row("http://m.cn/", "M", "Desc", Green("http://m.cn/"),
                       "关键字: <font size=\"2\">&quot;k1, k2&quot;</font>") + Closing);
  // Without the URL column no row has a page: only the head and the closing line.
  EXPECT_EQ(WriteHtml(Job(MetaTagSource, {1, 2, 3, 4, 5}, meta, metaCaptions)), Head + Closing);
}

TEST_F(TextSaveTest, HtmlReportNamesTheCodePageItIsWrittenIn) {
  base::SetFileCodePage("GB18030");
  const std::string bytes = WriteHtml(Job(EmailSource, {2}, {TwoEmails[0]}, EmailCaptions));
  base::SetFileCodePage("");
  // The charset in the head and the bytes of the title have to agree, or a browser would show the
  // Chinese text garbled.
  EXPECT_NE(bytes.find("charset=GB18030\">"), std::string::npos);
  EXPECT_NE(bytes.find(">X \xB9\xAB\xCB\xBE</a>"), std::string::npos);
}

}  // namespace
}  // namespace quarvel::output
