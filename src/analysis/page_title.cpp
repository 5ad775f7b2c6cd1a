#include "analysis/page_title.h"

#include "analysis/char_refs.h"
#include "base/text_compare.h"

namespace quarvel::analysis {
namespace {

// A page declares its charset near its top.
constexpr std::size_t DeclarationWindow = 8192;

bool IsCharsetChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == '.' || c == ':';
}

// Pages that say GB2312 or GBK mostly hold characters of the larger sets, and browsers read
// them as GB18030, which holds both; pages that say ISO-8859-1 are read as windows-1252.
std::string IconvName(const std::string& charset) {
  if (charset == "gb2312" || charset == "gbk" || charset == "x-gbk" || charset == "cp936") {
    return "GB18030";
  }
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii") {
    return "WINDOWS-1252";
  }
  return charset;
}

bool IsWellFormedUtf8(std::string_view text) { return base::ValidUtf8(text) == text; }

base::TCodePageConverter& ConverterFrom(TCharsetConverters& converters,
                                        const std::string& charset) {
  auto it = converters.find(charset);
  if (it == converters.end()) {
    it = converters.emplace(charset, base::TCodePageConverter(charset, "UTF-8")).first;
  }
  return it->second;
}

}  // namespace

std::string CharsetParameter(std::string_view text) {
  const std::string lower = base::LowerAscii(text);
  const std::size_t at = lower.find("charset");
  if (at == std::string::npos) return {};
  std::size_t i = at + 7;
  while (i < lower.size() && (lower[i] == ' ' || lower[i] == '=' || lower[i] == '"' ||
                              lower[i] == '\'')) {
    ++i;
  }
  std::size_t end = i;
  while (end < lower.size() && IsCharsetChar(lower[end])) ++end;
  return lower.substr(i, end - i);
}

std::string DeclaredCharset(std::string_view contentType, std::string_view page) {
  if (std::string header = CharsetParameter(contentType); !header.empty()) return header;
  return CharsetParameter(page.substr(0, DeclarationWindow));
}

std::string DecodeTitle(std::string_view raw, const std::string& declared,
                        TCharsetConverters& converters) {
  std::string charset = declared.empty() ? std::string() : IconvName(declared);
  if (charset.empty()) charset = IsWellFormedUtf8(raw) ? "UTF-8" : "GB18030";
  std::string text;
  try {
    text = base::ValidUtf8(ConverterFrom(converters, charset).Convert(raw));
  } catch (const base::ECodePageError&) {
    // A charset the system does not know: the bytes as they are, where they are UTF-8.
    text = IsWellFormedUtf8(raw) ? std::string(raw)
                                 : base::TCodePageConverter("GB18030", "UTF-8").Convert(raw);
  }
  return HoldsCharRef(text) ? DecodeAllCharRefs(text) : text;
}

}  // namespace quarvel::analysis
