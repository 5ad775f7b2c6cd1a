#pragma once
// The workbook writers of the Excel save behind one small interface: open, write text and
// number cells by row and column (both from 0), close. Closing writes the file.
//
//   auto writer = MakeWorkbookWriter(fileName);   // ".xlsx": a current workbook, else Excel 5.0
//   writer->Open(fileName);
//   writer->WriteText(0, 0, "Email");
//   writer->WriteNumber(1, 1, 755);
//   writer->Close();

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quarvel::output {

// A fault of the writer; the message says which ("Filename is missing", ...).
class EWorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWorkbookWriter {
 public:
  virtual ~TWorkbookWriter() = default;

  // Starts a workbook of one sheet for the file. Throws EWorkbookError.
  virtual void Open(const std::string& fileName) = 0;
  virtual bool IsOpen() const = 0;
  // Throw EWorkbookError when the workbook is not open or cannot hold the cell.
  virtual void WriteText(int column, int row, const std::string& text) = 0;
  virtual void WriteNumber(int column, int row, double value) = 0;
  // Writes the file and ends the workbook. Throws EWorkbookError or base::EFileError.
  virtual void Close() = 0;

  // The value a data cell keeps of a list cell: its first 253 characters, and no more than
  // the format holds in a cell.
  virtual std::string CutCell(std::string_view text) const = 0;
};

// The writer for the file's name: a name ending in ".xlsx" (any case) gets the Office Open
// XML workbook, every other name the Excel 5.0/95 workbook.
std::unique_ptr<TWorkbookWriter> MakeWorkbookWriter(const std::string& fileName);

// The first 253 characters of text (UTF-8 sequences count as one).
std::string FirstCellCharacters(std::string_view text);
inline constexpr std::size_t CellCharacters = 253;

}  // namespace quarvel::output
