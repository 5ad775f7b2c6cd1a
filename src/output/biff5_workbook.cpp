#include "output/biff5_workbook.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/file_utils.h"
#include "base/text_utils.h"
#include "output/compound_file.h"
#include "output/little_endian.h"

namespace quarvel::output {
namespace {

// Record types.
constexpr std::uint16_t Dimensions = 0x0000;
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t CalcCount = 0x000C;
constexpr std::uint16_t CalcMode = 0x000D;
constexpr std::uint16_t RefMode = 0x000F;
constexpr std::uint16_t Delta = 0x0010;
constexpr std::uint16_t Iteration = 0x0011;
constexpr std::uint16_t PrintHeaders = 0x002A;
constexpr std::uint16_t PrintGridlines = 0x002B;
constexpr std::uint16_t Font = 0x0031;
constexpr std::uint16_t Window1 = 0x003D;
constexpr std::uint16_t CodePageRecord = 0x0042;
constexpr std::uint16_t SaveRecalc = 0x005F;
constexpr std::uint16_t WsBool = 0x0081;
constexpr std::uint16_t GridSet = 0x0082;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t Setup = 0x00A1;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Label = 0x0204;
constexpr std::uint16_t Window2 = 0x023E;
constexpr std::uint16_t Style = 0x0293;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t Bof = 0x0809;

constexpr std::uint16_t Biff5 = 0x0500;
constexpr std::uint16_t GlobalsSubstream = 0x0005;
constexpr std::uint16_t WorksheetSubstream = 0x0010;

// The cell format every cell uses: the first one after the 15 style formats.
constexpr std::uint16_t DefaultCellXf = 15;

constexpr const char* FontName = "宋体";
constexpr const char* FontNameLatin = "SimSun";
constexpr std::uint16_t FontHeight = 10 * 20;  // twips
constexpr std::uint16_t BlackColour = 8;

void PutRecord(std::string& out, std::uint16_t type, const std::string& data) {
  PutU16(out, type);
  PutU16(out, static_cast<std::uint16_t>(data.size()));
  out += data;
}

std::string BofData(std::uint16_t substream) {
  std::string data;
  PutU16(data, Biff5);
  PutU16(data, substream);
  PutU16(data, 0x0DBB);  // build
  PutU16(data, 0x07CC);  // year
  return data;
}

std::string U16Data(std::uint16_t value) {
  std::string data;
  PutU16(data, value);
  return data;
}

// A byte string with a one-byte length.
std::string ShortString(const std::string& bytes) {
  std::string data;
  PutU8(data, static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), 255)));
  data += bytes.substr(0, 255);
  return data;
}

std::uint8_t FontCharSet(int codePage) {
  switch (codePage) {
    case 936: return 134;   // GB2312
    case 950: return 136;   // Chinese Big5
    case 932: return 128;   // Shift-JIS
    case 949: return 129;   // Hangul
    case 1252: return 0;    // ANSI
    default: return 1;      // the system's default
  }
}

// Windows code page numbers from "CP936", "WINDOWS-1252" and the like; 0 otherwise.
int NumberedCodePage(const std::string& upper) {
  for (const char* prefix : {"CP", "WINDOWS-"}) {
    const std::string_view p(prefix);
    if (upper.compare(0, p.size(), p) != 0 || upper.size() == p.size()) continue;
    int number = 0;
    for (char c : upper.substr(p.size())) {
      if (c < '0' || c > '9' || number > 99999) return 0;
      number = number * 10 + (c - '0');
    }
    return number;
  }
  return 0;
}

// The formats a new Excel 5.0 workbook lists for its built-in currency and accounting styles.
struct TDefaultFormat {
  std::uint16_t Index;
  const char* Text;
};
constexpr TDefaultFormat DefaultFormats[] = {
    {5, "\"$\"#,##0_);\\(\"$\"#,##0\\)"},
    {6, "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
    {7, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
    {8, "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
    {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
};

// One cell format record. Style formats name no parent; the used-attribute bits of a style
// format mark what it leaves to the cells.
std::string XfData(std::uint16_t font, bool style, std::uint8_t unusedAttributes) {
  std::string data;
  PutU16(data, font);
  PutU16(data, 0);                                // number format "General"
  PutU16(data, style ? 0xFFF5 : 0x0001);          // locked; style with parent 0xFFF, or parent 0
  PutU16(data, static_cast<std::uint16_t>(0x0020 | (unusedAttributes << 8)));  // bottom aligned
  PutU32(data, 0x40 | (0x41 << 7));               // pattern colours: window text and background
  PutU32(data, 0);                                // no borders
  return data;
}

}  // namespace

int WorkbookCodePage(const std::string& fileCodePage) {
  const std::string upper = base::UpperAscii(fileCodePage);
  if (const int numbered = NumberedCodePage(upper); numbered >= 300 && numbered <= 1999) {
    return numbered;
  }
  if (upper == "BIG5" || upper == "BIG5-HKSCS") return 950;
  if (upper == "SHIFT_JIS" || upper == "SJIS") return 932;
  if (upper == "EUC-KR" || upper == "UHC") return 949;
  return 936;
}

TBiff5Workbook::TBiff5Workbook()
    : codePage_(WorkbookCodePage(base::FileCodePage())),
      toWorkbook_("UTF-8", "CP" + std::to_string(codePage_)) {}

void TBiff5Workbook::Open(const std::string& fileName) {
  if (open_) throw EWorkbookError("File is already open");
  if (fileName.empty()) throw EWorkbookError("Filename is missing");
  if (SheetName.empty()) throw EWorkbookError("Sheet Name is missing");
  fileName_ = fileName;
  cells_.clear();
  firstRow_ = lastRow_ = firstColumn_ = lastColumn_ = -1;
  open_ = true;
}

void TBiff5Workbook::CheckCell(int column, int row) const {
  if (!open_) throw EWorkbookError("Can not write cells when file is closed");
  if (column < 0 || column > MaxColumn || row < 0 || row > MaxRow) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "Cell R%d,C%d: an Excel 5.0 sheet has %d rows and %d columns (save as .xlsx "
                  "for more)",
                  row, column, MaxRow + 1, MaxColumn + 1);
    throw EWorkbookError(message);
  }
}

void TBiff5Workbook::WriteText(int column, int row, const std::string& text) {
  CheckCell(column, row);
  const std::string bytes = toWorkbook_.Convert(text);
  if (bytes.size() > MaxTextBytes) {
    char message[96];
    std::snprintf(message, sizeof message, "Cell R%d,C%d: String length more than 255 bytes", row,
                  column);
    throw EWorkbookError(message);
  }
  std::string value;
  PutU16(value, static_cast<std::uint16_t>(bytes.size()));
  value += bytes;
  PutCell(Label, column, row, value);
}

void TBiff5Workbook::WriteNumber(int column, int row, double value) {
  CheckCell(column, row);
  std::string number;
  PutF64(number, value);
  PutCell(Number, column, row, number);
}

void TBiff5Workbook::PutCell(std::uint16_t type, int column, int row, const std::string& value) {
  std::string data;
  PutU16(data, static_cast<std::uint16_t>(row));
  PutU16(data, static_cast<std::uint16_t>(column));
  PutU16(data, DefaultCellXf);
  data += value;
  PutRecord(cells_, type, data);
  firstRow_ = firstRow_ < 0 ? row : std::min(firstRow_, row);
  lastRow_ = std::max(lastRow_, row);
  firstColumn_ = firstColumn_ < 0 ? column : std::min(firstColumn_, column);
  lastColumn_ = std::max(lastColumn_, column);
}

std::string TBiff5Workbook::CutCell(std::string_view text) const {
  const std::string cut = FirstCellCharacters(text);
  const auto fits = [this, &cut](std::size_t bytes) {
    return toWorkbook_.Convert(std::string_view(cut).substr(0, bytes)).size() <= CellCharacters;
  };
  if (fits(cut.size())) return cut;
  // Characters of several bytes: the longest start of whole characters within 253 bytes.
  std::vector<std::size_t> ends;
  for (std::size_t i = 1; i <= cut.size(); ++i) {
    if (i == cut.size() || (static_cast<unsigned char>(cut[i]) & 0xC0) != 0x80) ends.push_back(i);
  }
  const auto first = std::partition_point(ends.begin(), ends.end(), fits);
  return cut.substr(0, first == ends.begin() ? 0 : *(first - 1));
}

void TBiff5Workbook::Close() {
  if (!open_) return;
  open_ = false;
  // The sheet follows the globals, whose size does not depend on where the sheet starts.
  const std::size_t globalsSize = Globals(0).size();
  const std::string book = Globals(static_cast<std::uint32_t>(globalsSize)) + Sheet();
  cells_.clear();
  base::WriteFileBytes(fileName_, CompoundFileBytes("Book", book));
}

std::string TBiff5Workbook::Globals(std::uint32_t sheetOffset) const {
  std::string out;
  PutRecord(out, Bof, BofData(GlobalsSubstream));
  PutRecord(out, CodePageRecord, U16Data(static_cast<std::uint16_t>(codePage_)));

  std::string window;
  for (std::uint16_t value : {0, 0, 0x3A5C, 0x23BE, 0x0038, 0, 0, 1, 0x0258}) PutU16(window, value);
  PutRecord(out, Window1, window);

  std::string fontName = toWorkbook_.Convert(FontName);
  if (fontName.find('?') != std::string::npos) fontName = FontNameLatin;
  std::string font;
  PutU16(font, FontHeight);
  PutU16(font, 0);  // no bold, italic, strike-out
  PutU16(font, BlackColour);
  PutU16(font, 400);  // normal weight
  PutU16(font, 0);    // no super- or subscript
  PutU8(font, 0);     // no underline
  PutU8(font, 0);     // family
  PutU8(font, FontCharSet(codePage_));
  PutU8(font, 0);
  font += ShortString(fontName);
  // Font 4 does not exist in this format; four fonts cover the indexes the formats use.
  for (int i = 0; i < 4; ++i) PutRecord(out, Font, font);

  for (const TDefaultFormat& format : DefaultFormats) {
    std::string data;
    PutU16(data, format.Index);
    data += ShortString(format.Text);
    PutRecord(out, Format, data);
  }

  PutRecord(out, Xf, XfData(0, true, 0x00));
  for (std::uint16_t i = 1; i < 15; ++i) {
    PutRecord(out, Xf, XfData(i <= 2 ? 1 : i <= 4 ? 2 : 0, true, 0xF4));
  }
  PutRecord(out, Xf, XfData(0, false, 0x00));

  std::string normal;
  PutU16(normal, 0x8000);  // built-in style of format 0
  PutU8(normal, 0);        // "Normal"
  PutU8(normal, 0xFF);
  PutRecord(out, Style, normal);

  std::string sheet;
  PutU32(sheet, sheetOffset);
  PutU16(sheet, 0);  // visible worksheet
  sheet += ShortString(toWorkbook_.Convert(SheetName));
  PutRecord(out, BoundSheet, sheet);

  PutRecord(out, Eof, {});
  return out;
}

std::string TBiff5Workbook::Sheet() const {
  std::string out;
  PutRecord(out, Bof, BofData(WorksheetSubstream));
  PutRecord(out, CalcMode, U16Data(1));  // automatic
  PutRecord(out, CalcCount, U16Data(100));
  PutRecord(out, RefMode, U16Data(1));  // A1 references
  PutRecord(out, Iteration, U16Data(0));
  std::string delta;
  PutF64(delta, 0.001);
  PutRecord(out, Delta, delta);
  PutRecord(out, SaveRecalc, U16Data(1));  // recalculate formulas
  PutRecord(out, PrintHeaders, U16Data(0));
  PutRecord(out, PrintGridlines, U16Data(0));
  PutRecord(out, GridSet, U16Data(1));
  PutRecord(out, WsBool, U16Data(0x04C1));

  // Portrait, scaled to 46 %, page numbers from 1, copies 0; the margins are left to the
  // reader (no margin records).
  std::string setup;
  PutU16(setup, 9);   // A4
  PutU16(setup, 46);  // scale
  PutU16(setup, 1);   // first page number
  PutU16(setup, 1);   // fit to one page wide
  PutU16(setup, 1);   // and one high (not used without fit-to-page)
  PutU16(setup, 0x0082);  // portrait, use the first page number
  PutU16(setup, 600);
  PutU16(setup, 600);
  PutF64(setup, 0.5);  // header margin, inches
  PutF64(setup, 0.5);  // footer margin
  PutU16(setup, 0);    // copies
  PutRecord(out, Setup, setup);

  std::string dimensions;
  const bool empty = lastRow_ < 0;
  PutU16(dimensions, static_cast<std::uint16_t>(empty ? 0 : firstRow_));
  PutU16(dimensions, static_cast<std::uint16_t>(empty ? 0 : lastRow_ + 1));
  PutU16(dimensions, static_cast<std::uint16_t>(empty ? 0 : firstColumn_));
  PutU16(dimensions, static_cast<std::uint16_t>(empty ? 0 : lastColumn_ + 1));
  PutU16(dimensions, 0);
  PutRecord(out, Dimensions, dimensions);

  out += cells_;

  // Grid lines, row and column headings and zero values shown; the sheet selected and active.
  std::string window;
  PutU16(window, 0x06B6);
  PutU16(window, 0);  // top row
  PutU16(window, 0);  // left column
  PutU32(window, 0);  // default grid line colour
  PutRecord(out, Window2, window);
  PutRecord(out, Eof, {});
  return out;
}

}  // namespace quarvel::output
