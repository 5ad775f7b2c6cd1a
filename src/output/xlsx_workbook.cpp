#include "output/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "base/codepage.h"
#include "base/file_utils.h"
#include "output/zip_directory.h"

namespace quarvel::output {
namespace {

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw EWorkbookError(lxw_strerror(error));
}

// The least a part takes: a string as "<si><t>…</t></si>", a cell as "<c r="A1"><v>0</v></c>".
constexpr std::uint64_t StringMarkupBytes = 16;
constexpr std::uint64_t CellBytes = 21;

}  // namespace

TXlsxWorkbook::~TXlsxWorkbook() {
  // A workbook that was never closed leaves no file behind.
  if (workbook_) lxw_workbook_free(workbook_);
}

void TXlsxWorkbook::Open(const std::string& fileName) {
  if (workbook_) throw EWorkbookError("File is already open");
  if (fileName.empty()) throw EWorkbookError("Filename is missing");
  workbook_ = workbook_new(fileName.c_str());
  if (!workbook_) throw EWorkbookError("Cannot start the workbook \"" + fileName + "\"");
  sheet_ = workbook_add_worksheet(workbook_, "Sheet1");
  format_ = workbook_add_format(workbook_);
  format_set_font_name(format_, "宋体");
  format_set_font_size(format_, 10);
  fileName_ = fileName;
}

void TXlsxWorkbook::CheckOpen() const {
  if (!workbook_) throw EWorkbookError("Can not write cells when file is closed");
}

void TXlsxWorkbook::WriteText(int column, int row, const std::string& text) {
  CheckOpen();
  std::string valid = base::ValidUtf8(text);
  Check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               valid.c_str(), format_));
  ++cells_;
  const std::uint64_t bytes = valid.size() + StringMarkupBytes;
  if (texts_.insert(std::move(valid)).second) textBytes_ += bytes;
}

void TXlsxWorkbook::WriteNumber(int column, int row, double value) {
  CheckOpen();
  Check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               value, format_));
  ++cells_;
}

void TXlsxWorkbook::Close() {
  if (!workbook_) return;
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;
  const lxw_error error = workbook_close(workbook);  // frees the workbook in every case
  if (error != LXW_NO_ERROR) {
    throw base::EFileError("Cannot create file \"" + fileName_ + "\": " + lxw_strerror(error));
  }
  CheckWholeFile();
}

void TXlsxWorkbook::CheckWholeFile() const {
  std::string bytes;
  if (!base::ReadFileBytes(fileName_, bytes)) {
    throw base::EFileError("Cannot read file \"" + fileName_ + "\": " + std::strerror(errno));
  }
  const std::map<std::string, std::uint64_t> parts = ZipMemberSizes(bytes);
  const auto size = [&parts](const char* name) {
    const auto part = parts.find(name);
    return part == parts.end() ? 0 : part->second;
  };
  if (size("xl/worksheets/sheet1.xml") < cells_ * CellBytes ||
      (textBytes_ > 0 && size("xl/sharedStrings.xml") < textBytes_)) {
    throw base::EFileError("Error writing \"" + fileName_ +
                           "\": the workbook came out incomplete (is the disk full?)");
  }
}

}  // namespace quarvel::output
