#pragma once
// A current Excel workbook (Office Open XML, ".xlsx") of one sheet "Sheet1" through
// libxlsxwriter: the same cells as the Excel 5.0 workbook, text always in UTF-8, every cell in
// the "宋体" 10 font.
//
// The library writes the parts of the workbook through temporary files whose write errors it
// does not report: on a full disk it would close a workbook with its strings or cells cut short
// as if all were well. So the closed file's zip directory is read back, and a string or sheet
// part shorter than what was put into it fails the close.

#include <cstdint>
#include <unordered_set>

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
  void CheckWholeFile() const;

  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* format_ = nullptr;
  std::string fileName_;
  // The different texts written (the string part holds each once), the least bytes the string
  // part takes for them, and the cells, each of which takes some bytes of the sheet part.
  std::unordered_set<std::string> texts_;
  std::uint64_t textBytes_ = 0;
  std::uint64_t cells_ = 0;
};

}  // namespace quarvel::output
