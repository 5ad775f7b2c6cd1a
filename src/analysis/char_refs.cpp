#include "analysis/char_refs.h"

#include <array>
#include <cstring>

#include "base/hex_digits.h"

namespace quarvel::analysis {
namespace {

struct TNamedRef {
  std::string_view Name;
  std::string_view Text;
};

// The references of the characters of addresses and of the punctuation around them, and the
// typographic ones page titles are written with. Names are case-sensitive, as in HTML.
constexpr std::array<TNamedRef, 53> NamedRefs{{
    {"amp", "&"},     {"lt", "<"},       {"gt", ">"},       {"quot", "\""},    {"apos", "'"},
    {"nbsp", " "},    {"commat", "@"},   {"period", "."},   {"hyphen", "-"},   {"minus", "-"},
    {"lowbar", "_"},  {"UnderBar", "_"}, {"num", "#"},      {"percnt", "%"},   {"colon", ":"},
    {"semi", ";"},    {"excl", "!"},     {"quest", "?"},    {"sol", "/"},      {"plus", "+"},
    {"equals", "="},  {"lsqb", "["},     {"lbrack", "["},   {"rsqb", "]"},     {"rbrack", "]"},
    {"lpar", "("},    {"rpar", ")"},     {"lcub", "{"},     {"lbrace", "{"},   {"rcub", "}"},
    {"rbrace", "}"},  {"comma", ","},    {"Tab", "\t"},     {"NewLine", "\n"}, {"ast", "*"},
    {"dollar", "$"},  {"verbar", "|"},   {"bsol", "\\"},
    {"mdash", "\u2014"},  {"ndash", "\u2013"},  {"hellip", "\u2026"}, {"lsquo", "\u2018"},
    {"rsquo", "\u2019"},  {"ldquo", "\u201C"},  {"rdquo", "\u201D"},  {"laquo", "\u00AB"},
    {"raquo", "\u00BB"},  {"middot", "\u00B7"}, {"bull", "\u2022"},   {"copy", "\u00A9"},
    {"reg", "\u00AE"},    {"trade", "\u2122"},  {"deg", "\u00B0"},
}};

// The longest name of the table, so that a '&' without a ';' close by costs nothing.
constexpr std::size_t MaxNameLength = 8;
// More digits than this are no character a page means.
constexpr std::size_t MaxDigits = 8;

void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The numeric reference at text[at] ("&#..."): its length, 0 when it is none. The ';' may be
// left out, as browsers allow.
std::size_t NumericRef(std::string_view text, std::size_t at, std::string& out) {
  std::size_t i = at + 2;
  int base = 10;
  if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  }
  const std::size_t digitsFrom = i;
  unsigned long code = 0;
  while (i < text.size() && i - digitsFrom < MaxDigits) {
    const int digit = quarvel::base::DigitValue(text[i], base);
    if (digit < 0) break;
    code = code * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
    ++i;
  }
  if (i == digitsFrom || code == 0 || code > 0x10FFFF) return 0;
  if (i < text.size() && text[i] == ';') ++i;
  AppendUtf8(out, code);
  return i - at;
}

std::size_t NamedRef(std::string_view text, std::size_t at, std::string& out) {
  const std::size_t end = std::min(text.size(), at + 2 + MaxNameLength);
  const void* semi = std::memchr(text.data() + at + 1, ';', end - at - 1);
  if (semi == nullptr) return 0;
  const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(semi) - text.data());
  const std::string_view name = text.substr(at + 1, close - at - 1);
  for (const TNamedRef& ref : NamedRefs) {
    if (ref.Name == name) {
      out += ref.Text;
      return close + 1 - at;
    }
  }
  return 0;
}

}  // namespace

bool HoldsCharRef(std::string_view text) {
  return std::memchr(text.data(), '&', text.size()) != nullptr;
}

std::string DecodeAllCharRefs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  while (from < text.size()) {
    const void* amp = std::memchr(text.data() + from, '&', text.size() - from);
    if (amp == nullptr) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(amp) - text.data());
    out.append(text, from, at - from);
    std::size_t used = 0;
    if (at + 2 < text.size() && text[at + 1] == '#') {
      used = NumericRef(text, at, out);
    } else if (at + 2 < text.size()) {
      used = NamedRef(text, at, out);
    }
    if (used == 0) {
      out += '&';
      used = 1;
    }
    from = at + used;
  }
  out.append(text, from, std::string_view::npos);
  return out;
}

}  // namespace quarvel::analysis
