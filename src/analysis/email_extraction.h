#pragma once
// Finding e-mail addresses in a page: the text scan around every '@' and the "mailto:" step of
// the tag scan. Every address that passes its shape checks and the e-mail filters becomes a
// finding; the engine accepts it unless the run holds it already.

#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "state/extraction_settings.h"

namespace quarvel::analysis {

// A page can be skipped whole by the text scan: longer pages are not scanned for addresses.
inline constexpr std::size_t MaxEmailScanLength = 200000;
// '-', '.', '0'-'9', 'A'-'Z', '_', 'a'-'z' and '{'.
bool IsAddressChar(char c);
int CountDigits(const std::string& s);
int CountDots(const std::string& s);
std::string JoinEmail(const std::string& local, const std::string& domain, bool validate);
bool IsPlausibleEmail(const std::string& e, const std::string& local, const std::string& domain);
// "&#97;&#64;..." to the characters; stops at the first piece that is not a number.
std::string DecodeCharRefs(const std::string& s);

// Both compare exactly; callers pass the address in lower case.
bool InEmailExcludeFilter(const state::ExtractionSettings& settings, const std::string& address);
bool InEmailIncludeFilter(const state::ExtractionSettings& settings, const std::string& address);

// The text scan of a whole page; returns false when the page is too long to be scanned.
bool ExtractEmails(const state::ExtractionSettings& settings, std::string_view text,
                   TFindings& out);
// The "mailto:" step for one link value of the tag scan.
void MailtoStep(const state::ExtractionSettings& settings, std::string_view linkValue,
                TFindings& out);

}  // namespace quarvel::analysis
