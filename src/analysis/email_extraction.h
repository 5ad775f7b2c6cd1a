#pragma once
// Finding e-mail addresses in a page (the text scan around every '@' and the "mailto:" step of
// the tag scan) and accepting them into the run's results.

#include <string>

#include "analysis/analysis_context.h"

namespace quarvel::analysis {

// A page can be skipped whole by the text scan: longer pages are not scanned for addresses.
inline constexpr std::size_t MaxEmailScanLength = 200000;
// At most this many addresses are shown in the e-mail list during a run.
inline constexpr double EmailDisplayLimit = 25000.0;

// What the accepted addresses of one page share: where it came from, its text, and its title,
// which is worked out at most once, the first time a "mailto:" address of the page is shown.
struct TEmailPage {
  const std::string& PageUrl;
  const std::string& Text;
  std::string Title;
};

// '-', '.', '0'-'9', 'A'-'Z', '_', 'a'-'z' and '{'.
bool IsAddressChar(char c);
int CountDigits(const std::string& s);
int CountDots(const std::string& s);
std::string JoinEmail(const std::string& local, const std::string& domain, bool validate);
bool IsPlausibleEmail(const std::string& e, const std::string& local, const std::string& domain);
// "&#97;&#64;..." to the characters; stops at the first piece that is not a number.
std::string DecodeCharRefs(const std::string& s);

// Both compare exactly; callers pass the address in lower case.
bool InEmailExcludeFilter(const state::TDownloadSession& session, const std::string& address);
bool InEmailIncludeFilter(const state::TDownloadSession& session, const std::string& address);

// The text scan of a whole page; title is the one the "mailto:" step may have worked out.
void ExtractEmails(TAnalysisContext& ctx, const std::string& pageUrl, const std::string& title,
                   const std::string& text);
// The "mailto:" step for one link value of the tag scan.
void MailtoStep(TAnalysisContext& ctx, TEmailPage& page, const std::string& linkValue);

}  // namespace quarvel::analysis
