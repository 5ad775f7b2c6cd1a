/*
 * Picks the workbook format from the file name and cuts cell text without splitting a UTF-8
 * character.
 */
#include "output/workbook_writer.h"

#include "base/text_utils.h"
#include "output/biff5_workbook.h"
#include "output/xlsx_workbook.h"

namespace quarvel::output {

std::unique_ptr<TWorkbookWriter> MakeWorkbookWriter(const std::string& fileName) {
  if (base::EndsWithText(fileName, ".xlsx")) return std::make_unique<TXlsxWorkbook>();
  return std::make_unique<TBiff5Workbook>();
}

std::string FirstCellCharacters(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character; the cut falls just before the first byte of
    // character 254.
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && ++characters > CellCharacters) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

}  // namespace quarvel::output
