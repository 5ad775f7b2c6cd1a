#pragma once
// A current Excel workbook (Office Open XML, ".xlsx") of one sheet "Sheet1" through
// libxlsxwriter: the same cells as the Excel 5.0 workbook, text always in UTF-8, every cell in
// the "宋体" 10 font.

#include "output/workbook_writer.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace quarvel::output {

class TXlsxWorkbook : public TWorkbookWriter {
 public:
  TXlsxWorkbook() = default;
  ~TXlsxWorkbook() override;
  TXlsxWorkbook(const TXlsxWorkbook&) = delete;
  TXlsxWorkbook& operator=(const TXlsxWorkbook&) = delete;

  void Open(const std::string& fileName) override;
  bool IsOpen() const override { return workbook_ != nullptr; }
  void WriteText(int column, int row, const std::string& text) override;
  void WriteNumber(int column, int row, double value) override;
  void Close() override;
  std::string CutCell(std::string_view text) const override { return FirstCellCharacters(text); }

 private:
  void CheckOpen() const;

  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* format_ = nullptr;
  std::string fileName_;
};

}  // namespace quarvel::output
