/*
 * Builds the HTML report as one head line, a paragraph per row and a closing line. WriteHtmlReport
 * passes each row through FillSlots, which maps the ticked columns of the source list onto four
 * common places, and then through RowLine, which knows only those places. Cell texts are escaped
 * while the slots are filled, so RowLine may join them with markup but must not escape again.
 */
#include "output/html_report.h"

#include "base/codepage.h"

namespace quarvel::output {
namespace {

// The four places of a row's paragraph.
struct TSlots {
  std::string A;  // the page URL: link target
  std::string B;  // the title: link text
  std::string C;  // the address, number or description
  std::string D;  // keywords, or a number's tag and source
};

bool Ticked(const TSaveJob& job, std::size_t column) {
  for (std::size_t c : job.Columns) {
    if (c == column) return true;
  }
  return false;
}

// Column numbers mean different things in each source list, hence the switch. A telephone row with
// columns 0 and 1 ticked puts the number in C and column 2, a colon and column 1 in D; A and B
// stay empty. An unticked column leaves its slot empty, just as an empty cell does.
TSlots FillSlots(const TSaveJob& job, const ui::ListItem& row) {
  TSlots slots;
  const auto cell = [&row](std::size_t column) { return HtmlEscape(row.Column(column)); };
  switch (job.Source) {
    case EmailSource:
      if (Ticked(job, 0)) slots.C = cell(0);
      if (Ticked(job, 1)) slots.A = cell(1);
      if (Ticked(job, 2)) slots.B = cell(2);
      break;
    case FaxSource:
    case TelSource:
      // The source column brings the tag along, ticked or not.
      if (Ticked(job, 0)) slots.C = cell(0);
      if (Ticked(job, 1)) slots.D = cell(2) + ": " + cell(1);
      if (Ticked(job, 3)) slots.A = cell(3);
      if (Ticked(job, 4)) slots.B = cell(4);
      break;
    default:  // meta tags and the merged list
      if (Ticked(job, 0)) slots.A = cell(0);
      if (Ticked(job, 3)) slots.B = cell(3);
      if (Ticked(job, 4)) slots.C = cell(4);
      if (Ticked(job, 5)) slots.D = cell(5);
  }
  return slots;
}

// Takes the slots by value because it rewrites B and D in its own copy.
std::string RowLine(TSlots slots) {
  if (!slots.D.empty()) slots.D = "关键字: <font size=\"2\">&quot;" + slots.D + "&quot;</font>";
  std::string urlLine;
  // Without a title the URL itself becomes the link text, and the green URL line is left out so
  // that the address does not appear twice.
  if (slots.B.empty()) {
    slots.B = slots.A;
  } else {
    urlLine = "<font color=\"#008000\" size=\"2\">" + slots.A + "</font>";
  }
  return "<p><a href=\"" + slots.A + "\">" + slots.B +
         "</a><font size=\"2\"><br> </font><font size=\"3\">" + slots.C +
         "</font><font size=\"2\"><br>" + "</font>" + urlLine + " <font size=\"2\">" +
         "</font><br>" + slots.D + "</p> ";
}

}  // namespace

// Reads from one string and appends to another, so the '&' of an inserted reference is not escaped
// a second time.
std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void WriteHtmlReport(base::TTextFileWriter& file, const TSaveJob& job, const std::string& homePage) {
  file.WriteLine("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                 HtmlEscape(base::FileCodePage()) + "\">" + "\n\r" +
                 "<title>Quarvel - 已提取的数据</title>" + "\n\r" + "</head>" + "\n\r" +
                 "<body bgcolor=\"#FFFFFF\">" + "\n");
  const bool needsPage = job.Source == MetaTagSource || job.Source == MergedListSource;
  for (const ui::ListItem& row : job.Rows) {
    const TSlots slots = FillSlots(job, row);
    // In these two lists the page is the subject of the row, so a row without a link target is
    // dropped. E-mail, fax and telephone rows are still written without one, since their address
    // or number stands in C.
    if (needsPage && slots.A.empty()) continue;
    file.WriteLine(RowLine(slots));
    if (job.RowWritten) job.RowWritten();
  }
  // Escaped once for both uses below, as the link target and as the visible text.
  const std::string home = HtmlEscape(homePage);
  file.WriteLine("<hr size=\"0\"><p><font size=\"1\" face=\"Verdana\">该报告由“Quarvel”生成 - </font>"
                 "<a href=\"" + home + "\"><font size=\"1\" face=\"Verdana\">" + home +
                 "</font></a><font size=\"1\" face=\"Verdana\"> </font></p></body></html>");
}

}  // namespace quarvel::output
