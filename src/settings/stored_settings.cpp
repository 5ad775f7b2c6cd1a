/*
 * Carries the dialog's values between its controls and the settings store, each value under a
 * fixed name. The two lists must agree: what SaveStoredSettings writes comes back only if
 * LoadStoredSettings reads the same name as the same type. Loading tests for each name before it
 * reads, while saving writes the whole list every time. The proxy password alone changes form on
 * the way: it is scrambled and then written as hexadecimal, and loading undoes the two steps in
 * reverse order.
 */
#include "settings/stored_settings.h"

#include <algorithm>
#include <cstdio>

#include "base/hex_digits.h"
#include "base/registry.h"
#include "base/scramble.h"
#include "settings/capture_text.h"
#include "settings/new_session_form.h"

namespace quarvel::settings {
namespace {

using base::RegReadBool;
using base::RegReadInteger;
using base::RegReadString;
using base::RegValueExists;
using base::SettingsKey;

// These two are handed to WholeNumberOr on saving, as the number to store when the edit's text
// gives none. Loading does not use them.
constexpr int FallbackMaxThreads = 10;
constexpr int FallbackRequestTimeOut = 300;

// A missing value leaves its control as it is.
template <typename Apply>
void IfStored(const base::SettingsStore& store, const char* name, Apply apply) {
  // apply gets the name, not the value, so each caller picks the read function that fits its type.
  // It runs before this call returns, so the lambdas passed in may refer to locals of
  // LoadStoredSettings.
  if (base::RegValueExists(store, base::SettingsKey, name)) apply(name);
}

}  // namespace

std::string ScramblePassword(const std::string& password) {
  std::string hex;
  // Two hexadecimal digits and the terminating zero that snprintf writes.
  char byte[3];
  // The bytes are taken as unsigned: with a signed char, 0xE9 would widen to a negative int, print
  // as FFFFFFE9 and be cut to "FF". As it is, 0xE9 gives "E9" and 0x0A gives "0A", so each byte
  // fills exactly two digits.
  for (const unsigned char c : base::ScrambleText(password)) {
    std::snprintf(byte, sizeof byte, "%02X", c);
    hex += byte;
  }
  return hex;
}

std::optional<std::string> UnscramblePassword(const std::string& stored) {
  // nullopt is distinct from an empty string, so the caller can tell unreadable text from an empty
  // password.
  const std::optional<std::string> scrambled = base::BytesOfHex(stored);
  if (!scrambled) return std::nullopt;
  return base::UnscrambleText(*scrambled);
}

// The values are applied one by one in the order listed. If a read throws, the controls before it
// already show their stored values and those after it keep what they had.
void LoadStoredSettings(TNewSessionForm& form, const base::SettingsStore& store) {
  const auto text = [&](const char* name) { return base::RegReadString(store, base::SettingsKey, name); };
  const auto number = [&](const char* name) {
    return std::to_string(base::RegReadInteger(store, base::SettingsKey, name));
  };
  // An edit, a memo or a combo box takes the stored text.
  const auto intoText = [&](auto& control) {
    // The returned lambda outlives this helper's call, so it holds the control by pointer; text,
    // which it holds by reference, lives until LoadStoredSettings ends.
    return [&, target = &control](const char* name) { target->SetText(text(name)); };
  };
  // For values stored as integers: the edit gets the number in plain decimal, such as "10".
  const auto numberIntoEdit = [&](ui::Edit& edit) {
    return [&, target = &edit](const char* name) { target->SetText(number(name)); };
  };
  const auto intoCheckBox = [&](ui::CheckBox& box) {
    return [&, target = &box](const char* name) {
      target->SetChecked(base::RegReadBool(store, base::SettingsKey, name));
    };
  };

  IfStored(store, "ProxyAddress", intoText(form.txtProxyAddress));
  IfStored(store, "ProxyPort", intoText(form.txtProxyPort));
  IfStored(store, "ProxyUserName", intoText(form.txtProxyUserName));
  // Text that cannot be decoded leaves the password edit untouched instead of blanking it.
  IfStored(store, "ProxyPassword", [&](const char* name) {
    if (const auto password = UnscramblePassword(text(name))) {
      form.txtProxyPassword.SetText(*password);
    }
  });
  // Either answer checks one of the two option buttons, so a stored false actively selects the
  // direct connection.
  IfStored(store, "ConnectViaProxy", [&](const char* name) {
    if (base::RegReadBool(store, base::SettingsKey, name)) {
      form.RProxyConnection.SetChecked(true);
    } else {
      form.RDirectConnection.SetChecked(true);
    }
  });
  IfStored(store, "MaxThreads", numberIntoEdit(form.txtMaximumThreads));
  IfStored(store, "RequestTimeOut", numberIntoEdit(form.txtRequestTimeOutPeriod));
  IfStored(store, "CheckRequestTimeOut", intoCheckBox(form.chkRequestTimeOutPeriod));
  IfStored(store, "SearchCountryIndex", [&](const char* name) {
    form.CountryChoice().SelectCountry(base::RegReadInteger(store, base::SettingsKey, name));
  });
  IfStored(store, "Agent", intoText(form.cboAgent));
  IfStored(store, "CheckFileDateTime_LastDate", intoText(form.txtLastDate));
  IfStored(store, "CheckFileDateTime_LastTime", intoText(form.txtLastTime));
  IfStored(store, "IncludeFilter", intoText(form.memIncludeFilter));
  IfStored(store, "ExcludeFilter", intoText(form.memExcludeFilter));
  IfStored(store, "ExcludeFilter_Email", intoText(form.memEmailExcludeFilter));
  IfStored(store, "IncludeFilter_Email", intoText(form.memEmailIncludeFilter));
  IfStored(store, "Filter_memContainingText", intoText(form.memContainingText));
  IfStored(store, "Filter_mem_DonotExtractSites", intoText(form.mem_DonotExtractSites));
  IfStored(store, "BinaryFilesExtList", intoText(form.txtBinaryFilesExtList));
  // Only a stored true acts here; a stored false leaves the option as it stands.
  IfStored(store, "SaveEMailsLineByLine", [&](const char* name) {
    if (base::RegReadBool(store, base::SettingsKey, name)) form.optSaveEMailsLineByLine.SetChecked(true);
  });
  IfStored(store, "ContactSearchAddress", intoText(form.txtContactSearchAddress));
  IfStored(store, "HttpsReach", intoCheckBox(form.chkHttpsReach));
  IfStored(store, "CertificateFile", intoText(form.txtCertificateFile));
  IfStored(store, "FullDecoding", intoCheckBox(form.chkFullDecoding));
  IfStored(store, "RefuseJunkAddresses", intoCheckBox(form.chkRefuseJunkAddresses));
  IfStored(store, "PoliteCrawling", intoCheckBox(form.chkPoliteCrawling));
  IfStored(store, "HostDelay", numberIntoEdit(form.txtHostDelay));
  IfStored(store, "MaxPageSize", numberIntoEdit(form.txtMaxPageSize));
}

// An edit left blank is stored as an empty text, not skipped, so the next load blanks the control
// again.
void SaveStoredSettings(const TNewSessionForm& form, base::SettingsStore& store) {
  const auto writeText = [&](const char* name, const std::string& value) {
    base::RegWriteString(store, base::SettingsKey, name, true, value);
  };
  const auto writeNumber = [&](const char* name, int value) {
    base::RegWriteInteger(store, base::SettingsKey, name, true, value);
  };
  const auto writeFlag = [&](const char* name, bool value) {
    base::RegWriteBool(store, base::SettingsKey, name, true, value);
  };

  writeFlag("ConnectViaProxy", form.RProxyConnection.Checked());
  writeText("ProxyAddress", form.txtProxyAddress.Text());
  // The port is kept as the text typed, with no conversion, and is loaded as text too.
  writeText("ProxyPort", form.txtProxyPort.Text());
  writeText("ProxyUserName", form.txtProxyUserName.Text());
  writeText("ProxyPassword", ScramblePassword(form.txtProxyPassword.Text()));
  writeText("CheckFileDateTime_LastDate", form.txtLastDate.Text());
  writeText("CheckFileDateTime_LastTime", form.txtLastTime.Text());
  writeText("IncludeFilter", form.memIncludeFilter.Text());
  writeText("ExcludeFilter", form.memExcludeFilter.Text());
  writeText("ExcludeFilter_Email", form.memEmailExcludeFilter.Text());
  writeText("IncludeFilter_Email", form.memEmailIncludeFilter.Text());
  writeText("Filter_memContainingText", form.memContainingText.Text());
  writeText("Filter_mem_DonotExtractSites", form.mem_DonotExtractSites.Text());
  writeText("BinaryFilesExtList", form.txtBinaryFilesExtList.Text());
  writeNumber("SearchCountryIndex", form.CountryChoice().CountryIndex());
  // Stored as an integer because loading reads it with RegReadInteger: "12" is stored as 12, while
  // text that is no whole number is stored as 10.
  writeNumber("MaxThreads", WholeNumberOr(form.txtMaximumThreads.Text(), FallbackMaxThreads));
  writeNumber("RequestTimeOut",
              WholeNumberOr(form.txtRequestTimeOutPeriod.Text(), FallbackRequestTimeOut));
  writeFlag("CheckRequestTimeOut", form.chkRequestTimeOutPeriod.Checked());
  writeText("Agent", form.cboAgent.Text());
  writeFlag("SaveEMailsLineByLine", form.optSaveEMailsLineByLine.Checked());
  writeText("ContactSearchAddress", form.txtContactSearchAddress.Text());
  writeFlag("HttpsReach", form.chkHttpsReach.Checked());
  writeText("CertificateFile", form.txtCertificateFile.Text());
  writeFlag("FullDecoding", form.chkFullDecoding.Checked());
  writeFlag("RefuseJunkAddresses", form.chkRefuseJunkAddresses.Checked());
  writeFlag("PoliteCrawling", form.chkPoliteCrawling.Checked());
  // A negative delay is raised to 0, and text that is no number also gives 0.
  writeNumber("HostDelay", std::max(0, WholeNumberOr(form.txtHostDelay.Text(), 0)));
  // The fallback is the 150 KB that ExtractionSettings starts with.
  writeNumber("MaxPageSize",
              WholeNumberOr(form.txtMaxPageSize.Text(), state::DefaultMaxPageSize));
}

}  // namespace quarvel::settings
