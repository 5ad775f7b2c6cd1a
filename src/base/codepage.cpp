/*
 * Converts text between UTF-8, which the program uses inside, and the code page of its files. That
 * page is the override if one is set, else the environment variable, else the locale's codeset.
 * TCodePageConverter wraps one iconv handle, and the free functions build a converter for the
 * current page and run it. Characters that can't be converted become '?' and the conversion goes
 * on. ValidUtf8 works without iconv and repairs text that should already be UTF-8.
 */
#include "base/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "base/text_utils.h"

namespace quarvel::base {
namespace {

// Guards codePageOverride, which is read and written by separate functions.
std::mutex overrideMutex;
std::string codePageOverride;

// "UTF-8", "utf8", "UTF_8" ... all name the program's own encoding.
bool IsUtf8Name(std::string_view name) {
  std::string folded;
  for (char c : UpperAscii(name)) {
    if (c != '-' && c != '_') folded += c;
  }
  return folded == "UTF8";
}

// Plain ASCII is what the C locale reports; writing UTF-8 text in it would lose every
// non-ASCII character, so such a locale is treated as UTF-8.
bool IsAsciiName(std::string_view name) {
  const std::string upper = UpperAscii(name);
  return upper == "ANSI_X3.4-1968" || upper == "ASCII" || upper == "US-ASCII";
}

std::string LocaleCodeset() {
  // The empty name takes the locale from the environment, and the process's global locale stays as
  // it is.
  locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return "UTF-8";
  // Copied into a string because the returned pointer may not outlive the locale freed next.
  std::string codeset = ::nl_langinfo_l(CODESET, locale);
  ::freelocale(locale);
  return codeset;
}

std::string DefaultCodePage() {
  const char* fromEnvironment = std::getenv("QUARVEL_CODEPAGE");
  // A variable that is set but empty counts as not set.
  std::string name = (fromEnvironment && *fromEnvironment) ? fromEnvironment : LocaleCodeset();
  if (name.empty() || IsUtf8Name(name) || IsAsciiName(name)) return "UTF-8";
  return name;
}

// Apart from the UTF-8 spellings, names are compared without case and aliases are not resolved:
// "cp1252" equals "CP1252", but "latin1" and "ISO-8859-1" count as different and go through iconv.
bool SameCodePage(const std::string& a, const std::string& b) {
  return (IsUtf8Name(a) && IsUtf8Name(b)) || UpperAscii(a) == UpperAscii(b);
}

// The length of the UTF-8 sequence that starts at text[0], at least 1 and never past the end,
// so that a character the target cannot hold turns into one '?'.
std::size_t Utf8SequenceLength(const char* text, std::size_t available) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (lead >= 0xF0) length = 4;
  else if (lead >= 0xE0) length = 3;
  else if (lead >= 0xC0) length = 2;
  // Counts the continuation bytes really present: E4 B8 at the end of the text gives 2, though the
  // lead byte announces 3.
  std::size_t i = 1;
  while (i < length && i < available && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace

std::string FileCodePage() {
  {
    std::lock_guard lock(overrideMutex);
    if (!codePageOverride.empty()) return codePageOverride;
  }
  return DefaultCodePage();
}

void SetFileCodePage(const std::string& name) {
  // The probe is built just to see whether iconv knows the name. If not, its constructor throws
  // and the old override stays.
  if (!name.empty() && !IsUtf8Name(name)) TCodePageConverter probe("UTF-8", name);
  std::lock_guard lock(overrideMutex);
  // An empty name brings back the default page.
  codePageOverride = (name.empty() || !IsUtf8Name(name)) ? name : "UTF-8";
}

bool FileCodePageIsUtf8() { return IsUtf8Name(FileCodePage()); }

TCodePageConverter::TCodePageConverter(const std::string& from, const std::string& to)
    : fromUtf8_(IsUtf8Name(from)) {
  // With equal pages handle_ stays null, and Convert then returns the text as it is, without
  // checking it.
  if (SameCodePage(from, to)) return;
  const iconv_t handle = ::iconv_open(to.c_str(), from.c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) {
    throw ECodePageError("Unknown code page: conversion from \"" + from + "\" to \"" + to +
                         "\" is not available");
  }
  handle_ = handle;
}

TCodePageConverter::~TCodePageConverter() {
  if (handle_) ::iconv_close(static_cast<iconv_t>(handle_));
}

TCodePageConverter::TCodePageConverter(TCodePageConverter&& other) noexcept
    : handle_(other.handle_), fromUtf8_(other.fromUtf8_) {
  // Leaves one owner, so that the handle is closed once.
  other.handle_ = nullptr;
}

TCodePageConverter& TCodePageConverter::operator=(TCodePageConverter&& other) noexcept {
  if (this != &other) {
    if (handle_) ::iconv_close(static_cast<iconv_t>(handle_));
    handle_ = other.handle_;
    fromUtf8_ = other.fromUtf8_;
    other.handle_ = nullptr;
  }
  return *this;
}

std::string TCodePageConverter::Convert(std::string_view text) {
  if (!handle_) return std::string(text);
  // The iconv call below puts the handle back into its initial state, as an earlier text may have
  // left it shifted. Since the handle carries state, one converter must not be used by two threads
  // at once.
  const auto cd = static_cast<iconv_t>(handle_);
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);

  // A first guess, 36 bytes for a text of 10; the buffer doubles when it proves too small.
  std::string out(text.size() * 2 + 16, '\0');
  std::size_t used = 0;
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  // Each pass converts as much as it can, then deals with the one reason it stopped.
  while (inLeft > 0) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t result = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Saved at once, before another call can change errno.
    const int error = errno;
    // What iconv wrote before it stopped is kept, also when it reports an error.
    used = out.size() - outLeft;
    if (result != static_cast<std::size_t>(-1)) continue;
    if (error == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // An invalid or unconvertible character (EILSEQ) or a sequence cut off at the end (EINVAL).
    const std::size_t skip = error == EINVAL ? inLeft : fromUtf8_ ? Utf8SequenceLength(in, inLeft) : 1;
    if (used == out.size()) out.resize(out.size() * 2);
    out[used++] = '?';
    in += skip;
    // After EINVAL skip is all that was left, so the loop ends with one '?' for the cut sequence.
    inLeft -= skip;
  }
  // The closing shift sequence of a stateful code page.
  for (;;) {
    // Without input iconv writes the bytes that return to the initial state, such as ESC ( B for
    // ISO-2022-JP. A full buffer is doubled and the call repeated.
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t result = ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    const int error = errno;
    used = out.size() - outLeft;
    if (result != static_cast<std::size_t>(-1) || error != E2BIG) break;
    out.resize(out.size() * 2);
  }
  out.resize(used);
  return out;
}

// The page is fixed when the converter is built; a later SetFileCodePage does not change it.
TCodePageConverter ToFileCodePageConverter() { return TCodePageConverter("UTF-8", FileCodePage()); }

TCodePageConverter FromFileCodePageConverter() {
  return TCodePageConverter(FileCodePage(), "UTF-8");
}

std::string ToFileCodePage(std::string_view utf8) { return ToFileCodePageConverter().Convert(utf8); }

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Stays 0 for bytes that can't start a character: 80 to C1 and F5 to FF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    }
    // The length is tested first, so the loop doesn't read past the end.
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = k == 1 ? byte(i + k) >= low && byte(i + k) <= high : (byte(i + k) & 0xC0) == 0x80;
    }
    if (whole) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

std::string FromFileCodePage(std::string_view fileText) {
  return FromFileCodePageConverter().Convert(fileText);
}

}  // namespace quarvel::base
