#pragma once
// The Excel form of a save: the captions of the ticked columns in row 0, then one row per list
// row. A cell keeps its first 253 characters; a text that reads completely as a number in the
// system's number format becomes a number cell (leading zeros and formatting go), any other
// text a text cell, an empty one no cell.

#include <string>
#include <string_view>

#include "output/save_job.h"
#include "output/workbook_writer.h"

namespace quarvel::output {

// The number the text reads as: optional blanks, a sign, digits with the locale's decimal
// point, an exponent, optional blanks; nothing else.
bool ReadCellNumber(std::string_view text, double& value);

// Opens the workbook for fileName, writes the job and closes it, also when a write fails
// (the writer's error is thrown after the close).
void WriteWorkbook(TWorkbookWriter& writer, const std::string& fileName, const TSaveJob& job);

}  // namespace quarvel::output
