#include "analysis/email_extraction.h"

#include "analysis/address_decoding.h"
#include "analysis/junk_addresses.h"
#include "base/byte_blocks.h"
#include "base/byte_search.h"
#include "base/hex_digits.h"
#include "base/list_search.h"
#include "base/text_compare.h"
#include "base/text_utils.h"

namespace quarvel::analysis {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

using base::Contains;

// 1-based position of c in s, 0 when absent.
std::size_t PosOf(const std::string& s, char c) {
  const auto p = s.find(c);
  return p == std::string::npos ? 0 : p + 1;
}

// Whole-number text as the platform's integer conversion takes it: optional blanks and sign,
// then decimal digits or a '$'/"0x" hexadecimal number, nothing after it, within 32 bits.
bool ToInteger(const std::string& text, long long& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    const int digit = quarvel::base::DigitValue(text[i], base);
    if (digit < 0) return false;
    v = v * base + digit;
    if (v > 0xFFFFFFFFLL) return false;
  }
  if (base == 10 && v > (negative ? 2147483648LL : 2147483647LL)) return false;
  value = negative ? -v : v;
  return true;
}

bool PassesEmailFilters(const state::ExtractionSettings& settings, const std::string& lowered) {
  if (settings.RefuseJunkAddresses && !HasRegistrableDomain(lowered)) return false;
  return !InEmailExcludeFilter(settings, lowered) && InEmailIncludeFilter(settings, lowered);
}

// A "mailto:" value that full decoding changed is held to the shape of an address of the text.
bool HasAddressShape(const std::string& address) {
  const std::size_t at = address.find('@');
  return JoinEmail(address.substr(0, at), address.substr(at + 1), true) == address;
}

}  // namespace

bool IsAddressChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
         c == '{';
}

int CountDigits(const std::string& s) {
  int n = 0;
  for (const char c : s) n += (c >= '0' && c <= '9') ? 1 : 0;
  return n;
}

int CountDots(const std::string& s) {
  int n = 0;
  for (const char c : s) n += c == '.' ? 1 : 0;
  return n;
}

std::string JoinEmail(const std::string& local, const std::string& domain, bool validate) {
  if (local.size() < 2 || domain.size() < 3) return {};
  std::string e = local + "@" + domain;
  if (e.back() == '.') e.pop_back();
  const std::size_t at = PosOf(e, '@');
  if (at == 1 || at == e.size() || !Contains(e, ".")) return {};
  if (validate && !IsPlausibleEmail(e, local, domain)) return {};
  return e;
}

bool IsPlausibleEmail(const std::string& e, const std::string& local, const std::string& domain) {
  if (e.empty() || !(IsAsciiLetter(e[0]) || e[0] == '_')) return false;
  if (Contains(base::LowerAscii(e), "@pop.")) return false;
  const std::size_t dot = PosOf(local, '.');
  if (dot > 20 || (dot == 0 && local.size() > 20)) return false;
  if (CountDigits(local) > 8 || CountDigits(domain) > 8) return false;
  if (CountDots(e) > 6) return false;
  if (Contains(base::UpperAscii(e), "MAILER-DAEMON")) return false;
  return true;
}

std::string DecodeCharRefs(const std::string& s) {
  std::string t = base::ReplaceAll(s, "&#", "", false);
  t = base::Trim(base::ReplaceAll(t, ";", "\r\n", true));
  std::string decoded;
  std::size_t start = 0;
  while (start < t.size()) {
    std::size_t end = t.find_first_of("\r\n", start);
    if (end == std::string::npos) end = t.size();
    long long code = 0;
    if (!ToInteger(t.substr(start, end - start), code)) break;
    decoded += static_cast<char>(static_cast<unsigned char>(code & 0xFF));
    // One line break: CR LF, CR or LF.
    start = end;
    if (start < t.size() && t[start] == '\r') ++start;
    if (start < t.size() && t[start] == '\n') ++start;
  }
  return decoded;
}

bool InEmailExcludeFilter(const state::ExtractionSettings& settings, const std::string& address) {
  return base::AnyEntryOccursIn(settings.Filter_Data_Email_Exclude, address);
}

bool InEmailIncludeFilter(const state::ExtractionSettings& settings, const std::string& address) {
  return settings.Filter_Data_Email_Include.empty() ||
         base::AnyEntryOccursIn(settings.Filter_Data_Email_Include, address);
}

namespace {

// The addresses around every '@' of text, and around every "&#64;" with atEntities. The
// entity's '&' and ';' end an address as the '@' would, so the text is read as it is, without
// putting the '@' in.
void ScanAroundAtSigns(const state::ExtractionSettings& settings, std::string_view text,
                       bool atEntities, TFindings& out) {
  constexpr std::string_view AtEntity = "&#64;";
  // The next '@' or "&#64;" from from on: one pass for both, an entity being tried at each '&'.
  const auto nextAtSign = [&](std::size_t from) {
    if (!atEntities) return text.find('@', from);
    std::size_t i = base::FindFirstOf<'@', '&'>(text, from);
    while (i != std::string_view::npos && text[i] == '&' && !text.substr(i).starts_with(AtEntity)) {
      i = base::FindFirstOf<'@', '&'>(text, i + 1);
    }
    return i;
  };
  for (std::size_t i = nextAtSign(0); i != std::string_view::npos; i = nextAtSign(i + 1)) {
    const std::size_t atLength = text[i] == '@' ? 1 : AtEntity.size();
    std::size_t domainEnd = i + atLength;
    while (domainEnd < text.size() && IsAddressChar(text[domainEnd])) ++domainEnd;
    std::size_t localStart = i;
    while (localStart > 0 && IsAddressChar(text[localStart - 1])) --localStart;
    std::string address =
        JoinEmail(std::string(text.substr(localStart, i - localStart)),
                  std::string(text.substr(i + atLength, domainEnd - i - atLength)), true);
    const std::string trimmed = base::Trim(address);
    if (trimmed.empty() || PosOf(trimmed, '@') <= 1) continue;
    if (!PassesEmailFilters(settings, base::LowerAscii(address))) continue;
    out.push_back(TAddress{std::move(address), false});
  }
}

}  // namespace

bool ExtractEmails(const state::ExtractionSettings& settings, std::string_view text,
                   TFindings& out) {
  if (text.size() > MaxEmailScanLength) return false;
  // Full decoding reads the page with every encoded and written-out address put back.
  if (settings.FullDecoding) {
    ScanAroundAtSigns(settings, DecodedPageText(text), false, out);
  } else {
    ScanAroundAtSigns(settings, text, true, out);
  }
  return true;
}

void MailtoStep(const state::ExtractionSettings& settings, std::string_view linkValue,
                TFindings& out) {
  // Full decoding looks at values that hold a reference or an escape: "mailto:" itself may be
  // written in references.
  const bool fullDecoding = settings.FullDecoding;
  const bool encoded = fullDecoding && base::HoldsAnyOf(linkValue, "&%");
  const bool plainMailto = linkValue.find(':') != std::string_view::npos &&
                           base::ContainsText(linkValue, "mailto:");
  if (!encoded && !plainMailto) return;
  std::string value = base::LowerAscii(linkValue);
  bool decoded = false;
  if (encoded) {
    const std::string plain = DecodedMailtoValue(linkValue);
    decoded = plain != linkValue;
    value = base::LowerAscii(plain);
    if (!Contains(value, "mailto:")) return;
  }
  value = value.size() > 7 ? value.substr(7) : std::string();
  if (!fullDecoding && Contains(value, "&#")) value = DecodeCharRefs(value);
  if (const auto q = value.find('?'); q != std::string::npos) value.resize(q);
  if (!Contains(value, "@") && Contains(value, "%40")) value = base::ReplaceAll(value, "%40", "@", false);
  if (const auto colon = value.find(':'); colon != std::string::npos) value.erase(colon, 1);
  if (const auto quote = value.find('\''); quote != std::string::npos) value.erase(quote, 1);
  value = base::Trim(value);

  if (PosOf(value, '@') <= 1) return;
  if (value.find_first_of(";#%") != std::string::npos) return;
  if (decoded && !HasAddressShape(value)) return;
  if (!PassesEmailFilters(settings, value)) return;
  out.push_back(TAddress{std::move(value), true});
}

}  // namespace quarvel::analysis
