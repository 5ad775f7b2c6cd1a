#pragma once
// An Excel 5.0/95 workbook (BIFF5) of one sheet, written by the program itself: the workbook
// globals (code page, window, the "宋体" 10 font, the default number formats, cell formats,
// the normal style, the sheet entry), then the sheet with its calculation, print and window
// settings and the text and number cells, all in the "Book" stream of a compound file.
//
// Text is stored in the workbook's code page, a Windows code page as BIFF5 readers know them:
// a file code page named "CPnnnn" or "WINDOWS-nnnn" is taken as it is, BIG5, SHIFT_JIS and
// EUC-KR as 950, 932 and 949, and every other one (UTF-8, GB18030 ...) as the Chinese code
// page 936, the two-byte part of GB18030. A character the code page lacks becomes '?'.

#include <cstdint>
#include <string>

#include "base/codepage.h"
#include "output/workbook_writer.h"

namespace quarvel::output {

// The Windows code page of workbooks written with the given file code page.
int WorkbookCodePage(const std::string& fileCodePage);

class TBiff5Workbook : public TWorkbookWriter {
 public:
  // A BIFF5 text cell holds at most this many bytes.
  static constexpr std::size_t MaxTextBytes = 255;
  // An Excel 5.0 sheet has 16384 rows and 256 columns.
  static constexpr int MaxColumn = 255;
  static constexpr int MaxRow = 16383;

  TBiff5Workbook();

  // The one sheet's name; an empty name is refused when the workbook opens.
  std::string SheetName = "Sheet1";

  void Open(const std::string& fileName) override;
  bool IsOpen() const override { return open_; }
  void WriteText(int column, int row, const std::string& text) override;
  void WriteNumber(int column, int row, double value) override;
  void Close() override;
  // The first 253 characters, fewer when they take more than 253 bytes in the code page.
  std::string CutCell(std::string_view text) const override;

  int CodePage() const { return codePage_; }

 private:
  void CheckCell(int column, int row) const;
  void PutCell(std::uint16_t type, int column, int row, const std::string& value);
  std::string Globals(std::uint32_t sheetOffset) const;
  std::string Sheet() const;

  int codePage_;
  mutable base::TCodePageConverter toWorkbook_;
  bool open_ = false;
  std::string fileName_;
  std::string cells_;
  int firstRow_ = -1, lastRow_ = -1, firstColumn_ = -1, lastColumn_ = -1;
};

}  // namespace quarvel::output
