#pragma once
// The four delimiter forms of the text save:
//   0 "行"       CR LF between cells, no header
//   1 "Tab"      TAB between cells, a header line of the captions
//   2 "CSV"      each cell in double quotes, "," between, a header line of quoted captions
//   3 "其他字符"  the character of the box between cells (CR LF when it is empty), no header
// A delimiter that is a TAB gets the header line whatever the form. In the CSV form a double
// quote inside a cell is doubled, so that every CSV reader gets the rows whole, and a cell
// that begins with "=", "+", "-", "@", a TAB or a CR gets a leading "'", so that no
// spreadsheet program runs it as a formula; the other forms write cells unchanged.

#include <string>

#include "base/text_file_writer.h"
#include "output/save_job.h"

namespace quarvel::output {

struct TDelimiterForm {
  std::string Delimiter;
  bool Csv = false;
};

TDelimiterForm DelimiterForm(int index, const std::string& otherChar);

// Writes the header line (for the forms that have one) and a line for every row; a row whose
// line is empty after the trimming of its last delimiter is left out. Throws EFileError.
void WriteDelimitedText(base::TTextFileWriter& file, const TSaveJob& job,
                        const TDelimiterForm& form);

}  // namespace quarvel::output
