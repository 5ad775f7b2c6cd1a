/*
 * Turns a setting's name and text into a typed assignment on an ExtractionSettings object. A fixed
 * table ties each name to a pointer to member; a caller looks up a row by name, then passes that
 * row with the settings and the text to SetSettingFromText. There the type of the member pointer
 * selects the parser, so the table row alone decides how the text is read. Flags and numbers can
 * refuse a text, and then leave the field as it was; strings and lists take whatever they are
 * given.
 */
#include "state/settings_fields.h"

#include <exception>

#include "base/text_compare.h"

namespace quarvel::state {
namespace {

using S = ExtractionSettings;

// Case is ignored but nothing is trimmed, so "Yes" is true while " yes" and the empty text give no
// value.
std::optional<bool> FlagOf(const std::string& text) {
  const std::string v = base::LowerAscii(text);
  if (v == "1" || v == "true" || v == "on" || v == "yes") return true;
  if (v == "0" || v == "false" || v == "off" || v == "no") return false;
  return std::nullopt;
}

// std::stoi throws on text without a number and on values outside int; both end as no value. It
// also stops quietly at the first foreign character, so the consumed length must equal the text's:
// "12" gives 12, "12px" uses 2 of 4 characters and is refused.
std::optional<int> NumberOf(const std::string& text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// "a\nb" (a backslash and an n) or a real line break separate entries; empty ones are dropped.
std::vector<std::string> LinesOf(const std::string& value) {
  // Starting with one empty entry keeps back() valid for the first character, even when the text
  // opens with a separator.
  std::vector<std::string> entries(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    // The pair is tested before the plain characters and the extra step skips its n. A backslash
    // before anything else, or at the very end, stays in the entry.
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      entries.emplace_back();
      ++i;
    } else if (value[i] == '\n') {
      entries.emplace_back();
    } else if (value[i] != '\r') {
      entries.back() += value[i];
    }
  }
  // Leading, trailing and doubled separators leave empty entries behind; an empty text therefore
  // yields an empty list.
  std::erase_if(entries, [](const std::string& e) { return e.empty(); });
  return entries;
}

}  // namespace

// Built on the first call and constant afterwards, so pointers to its rows stay valid until the
// program's static objects are destroyed.
const std::vector<TSettingField>& SettingFields() {
  static const std::vector<TSettingField> fields{
      {"SaveDataInCSV", &S::SaveDataInCSV},
      {"Depth", &S::Depth},
      {"StayWithinFullURL", &S::StayWithinFullURL},
      {"ProcessMaxPageVisit", &S::ProcessMaxPageVisit},
      {"ProcessOnlyFirstHTMLPage", &S::ProcessOnlyFirstHTMLPage},
      {"ExtractEmail", &S::ExtractEmail},
      {"ExtractExternalURL", &S::ExtractExternalURL},
      {"ExtractExternalURL_BaseURL", &S::ExtractExternalURL_BaseURL},
      {"FollowExternalURL", &S::FollowExternalURL},
      {"SpiderExternalURLUnlimited", &S::SpiderExternalURLUnlimited},
      {"ExternalURL_StopSiteOnFirstEMailFound", &S::ExternalURL_StopSiteOnFirstEMailFound},
      {"ExternalURL_GetBaseURLOnly", &S::ExternalURL_GetBaseURLOnly},
      {"ExternalURL_IgnoreCaseOfURLs", &S::ExternalURL_IgnoreCaseOfURLs},
      {"InteliSpidering", &S::InteliSpidering},
      {"Filter_Data_Email_Include", &S::Filter_Data_Email_Include},
      {"Filter_Data_Email_Exclude", &S::Filter_Data_Email_Exclude},
      {"Filter_Text_ON", &S::Filter_Text_ON},
      {"Filter_Text", &S::Filter_Text},
      {"Filter_Text_Mode", &S::Filter_Text_Mode},
      {"DomainCheck", &S::DomainCheck},
      {"DomainList", &S::DomainList},
      {"Filter_URL_Include", &S::Filter_URL_Include},
      {"Filter_URL_Exclude", &S::Filter_URL_Exclude},
      {"MaxThreads", &S::MaxThreads},
      {"StopBigBlackHoleSites", &S::StopBigBlackHoleSites},
      {"PageReadCountOfStopBigBlackHoleSites", &S::PageReadCountOfStopBigBlackHoleSites},
      {"BinaryFilesExtList", &S::BinaryFilesExtList},
      {"ContactSearchAddress", &S::ContactSearchAddress},
      {"HttpsReach", &S::HttpsReach},
      {"CertificateFile", &S::CertificateFile},
      {"FullDecoding", &S::FullDecoding},
      {"RefuseJunkAddresses", &S::RefuseJunkAddresses},
      {"PoliteCrawling", &S::PoliteCrawling},
      {"HostDelay", &S::HostDelay},
      {"MaxPageSize", &S::MaxPageSize},
  };
  return fields;
}

// Names match exactly, letter case included; an unknown name gives null, which callers must test
// before using the row.
const TSettingField* FindSettingField(std::string_view name) {
  for (const TSettingField& field : SettingFields()) {
    if (field.Name == name) return &field;
  }
  return nullptr;
}

bool SetSettingFromText(ExtractionSettings& settings, const TSettingField& field,
                        const std::string& text) {
  // One overload per alternative of TSettingMember: std::visit does not compile if an alternative
  // has none, so a new kind of field needs its parser here.
  struct TSetter {
    ExtractionSettings& Settings;
    const std::string& Text;
    bool operator()(bool S::*member) const {
      const auto flag = FlagOf(Text);
      if (flag) Settings.*member = *flag;
      return flag.has_value();
    }
    bool operator()(int S::*member) const {
      const auto number = NumberOf(Text);
      if (number) Settings.*member = *number;
      return number.has_value();
    }
    bool operator()(std::string S::*member) const {
      Settings.*member = Text;
      return true;
    }
    bool operator()(std::vector<std::string> S::*member) const {
      Settings.*member = LinesOf(Text);
      return true;
    }
    bool operator()(UrlList S::*member) const {
      (Settings.*member).Assign(LinesOf(Text));
      return true;
    }
  };
  return std::visit(TSetter{settings, text}, field.Member);
}

}  // namespace quarvel::state
