#pragma once
// The number that names a downloaded file: the product of the byte codes of a text, taken in
// 80-bit extended precision (64-bit mantissa, rounded to nearest after each step), written in
// general format: at most 15 significant digits, trailing zeros dropped, an exponent ("E" and
// the decimal exponent, no '+') once more than 15 digits stand before the point. "" gives "1".
// Names made of the same bytes in another order give the same hash. A product beyond the range
// of the type is written "INF" (a 0 byte after that gives "NAN").

#include <memory>
#include <string>
#include <string_view>

namespace quarvel::analysis {

// A crawl names the same URLs again and again (every link of every page, each download at
// several steps), and the formatting is the dear part: the texts of recent products are kept,
// one to a slot chosen by the bits of the product (about half a megabyte). Each worker that
// names pages keeps its own.
class TNameTexts {
 public:
  TNameTexts();
  ~TNameTexts();

 private:
  friend void AppendNameHash(std::string_view s, std::string& out, TNameTexts& texts);
  struct TSlots;
  std::unique_ptr<TSlots> slots_;
};

std::string NameHash(std::string_view s, TNameTexts& texts);
// NameHash(s) appended to out.
void AppendNameHash(std::string_view s, std::string& out, TNameTexts& texts);

}  // namespace quarvel::analysis
