/*
 * Turns a save job into a workbook by way of the writer interface. WriteWorkbook opens the file
 * and closes it on success and on failure; in between, WriteCells fills the caption row and one
 * row per list item, and ReadCellNumber decides for each cell whether it is stored as a number.
 */
#include "output/excel_save.h"

#include <cctype>
#include <charconv>
#include <clocale>

namespace quarvel::output {
namespace {

void WriteCells(TWorkbookWriter& writer, const TSaveJob& job) {
  int column = 0;
  for (const std::string& caption : job.Captions) writer.WriteText(column++, 0, caption);
  int row = 1;
  for (const ui::ListItem& item : job.Rows) {
    column = 0;
    for (std::size_t listColumn : job.Columns) {
      // Cutting comes before the number test, so a cell is judged by the text that would be
      // stored.
      const std::string cell = writer.CutCell(item.Column(listColumn));
      double number = 0;
      if (ReadCellNumber(cell, number)) {
        writer.WriteNumber(column, row, number);
      } else if (!cell.empty()) {
        writer.WriteText(column, row, cell);
      }
      ++column;
    }
    ++row;
    if (job.RowWritten) job.RowWritten();
  }
}

}  // namespace

bool ReadCellNumber(std::string_view text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  // Digits or a decimal point after the sign: no "inf", "nan" or second sign.
  std::string number(text);
  const char decimalPoint = *std::localeconv()->decimal_point;
  // With a decimal comma, "1,5" becomes "1.5" and reads as 1.5, while "1.5" becomes "1,5" and is
  // refused below.
  for (char& c : number) {
    if (c == decimalPoint) c = '.';
    else if (c == '.') c = ',';  // a point that is not the decimal point reads as nothing
  }
  if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number.front())) ||
                          number.front() == '.')) {
    return false;
  }
  const char* end = number.data() + number.size();
  // from_chars expects '.' whatever the locale. A number out of range or followed by other
  // characters is refused, so the cell stays text.
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (error != std::errc() || stop != end) return false;
  if (negative) value = -value;
  return true;
}

void WriteWorkbook(TWorkbookWriter& writer, const std::string& fileName, const TSaveJob& job) {
  try {
    writer.Open(fileName);
    WriteCells(writer, job);
  } catch (...) {
    if (writer.IsOpen()) writer.Close();
    throw;
  }
  // Outside the try block, so a failing close is not followed by a second one.
  writer.Close();
}

}  // namespace quarvel::output
