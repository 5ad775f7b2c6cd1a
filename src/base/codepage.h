#pragma once
// The one place that converts text between code pages. The program works in UTF-8; text files
// are written and read in the file code page: the locale's codeset by default (UTF-8 on any
// current system, and then nothing is converted), or the code page named by QUARVEL_CODEPAGE
// (for example GB18030) to exchange files with Windows installations. Pages are never converted.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quarvel::base {

class ECodePageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file code page: the name set by SetFileCodePage, else $QUARVEL_CODEPAGE, else the
// locale's codeset; "UTF-8" when that is UTF-8 or plain ASCII. Also the charset an HTML file
// written by the program declares.
std::string FileCodePage();
// Overrides the file code page (a setting); an empty name goes back to the default. Throws
// ECodePageError when the system does not know the code page.
void SetFileCodePage(const std::string& name);
bool FileCodePageIsUtf8();

// Converts text from one code page to another. Characters that the target cannot hold and
// bytes that are not valid in the source each become '?', so a conversion never fails on data.
class TCodePageConverter {
 public:
  // Throws ECodePageError when either code page is unknown.
  TCodePageConverter(const std::string& from, const std::string& to);
  ~TCodePageConverter();
  TCodePageConverter(TCodePageConverter&& other) noexcept;
  TCodePageConverter& operator=(TCodePageConverter&& other) noexcept;
  TCodePageConverter(const TCodePageConverter&) = delete;
  TCodePageConverter& operator=(const TCodePageConverter&) = delete;

  std::string Convert(std::string_view text);
  // True when from and to are the same code page: Convert returns its input.
  bool IsIdentity() const { return handle_ == nullptr; }

 private:
  void* handle_ = nullptr;  // iconv_t
  bool fromUtf8_ = false;
};

// Converters between the program's UTF-8 and the file code page as it is now.
TCodePageConverter ToFileCodePageConverter();
TCodePageConverter FromFileCodePageConverter();
std::string ToFileCodePage(std::string_view utf8);
// text with every byte sequence that is not well-formed UTF-8 replaced by '?' (page bytes in
// another encoding reach the lists unconverted; formats that must hold UTF-8 pass them here).
std::string ValidUtf8(std::string_view text);
std::string FromFileCodePage(std::string_view fileText);

}  // namespace quarvel::base
