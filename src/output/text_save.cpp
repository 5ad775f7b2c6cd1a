#include "output/text_save.h"

#include <string_view>

#include "base/text_utils.h"

namespace quarvel::output {
namespace {

constexpr const char* LineBreak = "\r\n";

bool IsOneCharacter(const std::string& text) {
  if (text.empty()) return false;
  std::size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters == 1;
}

// A cell a spreadsheet program would read as a formula (a harvested title "=HYPERLINK(…)")
// gets a leading "'", which makes it text there.
bool ReadsAsFormula(const std::string& text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string CsvCell(const std::string& text) {
  return "\"" + std::string(ReadsAsFormula(text) ? "'" : "") +
         base::ReplaceAll(text, "\"", "\"\"", true) + "\"";
}

// The cells of one line, each followed by its delimiter, then trimmed: a one-column save in
// the "行" form loses its line break, any other line its last delimiter when that is one
// character. In the "行" form several columns keep the break after the last cell, so each
// record ends with an empty line.
std::string DelimitedLine(const std::vector<std::string>& cells, const TDelimiterForm& form) {
  std::string line;
  for (const std::string& cell : cells) {
    line += form.Csv ? CsvCell(cell) : cell;
    line += form.Delimiter;
  }
  if (cells.size() == 1 && form.Delimiter == LineBreak) {
    line.resize(line.size() - 2);
  } else if (IsOneCharacter(form.Delimiter) && line.ends_with(form.Delimiter)) {
    line.resize(line.size() - form.Delimiter.size());
  }
  return line;
}

}  // namespace

TDelimiterForm DelimiterForm(int index, const std::string& otherChar) {
  switch (index) {
    case 1: return {"\t", false};
    case 2: return {",", true};
    case 3: return {otherChar.empty() ? LineBreak : otherChar, false};
    default: return {LineBreak, false};
  }
}

void WriteDelimitedText(base::TTextFileWriter& file, const TSaveJob& job,
                        const TDelimiterForm& form) {
  if (form.Csv || form.Delimiter == "\t") {
    // The header is written even when no column is ticked (an empty line then).
    std::string header;
    for (const std::string& caption : job.Captions) header += form.Csv ? CsvCell(caption) + "," : caption + "\t";
    if (!header.empty()) header.pop_back();
    file.WriteLine(header);
  }
  std::vector<std::string> cells;
  for (const ui::ListItem& row : job.Rows) {
    cells.clear();
    for (std::size_t column : job.Columns) cells.push_back(row.Column(column));
    const std::string line = DelimitedLine(cells, form);
    if (line.empty()) continue;
    file.WriteLine(line);
    if (job.RowWritten) job.RowWritten();
  }
}

}  // namespace quarvel::output
