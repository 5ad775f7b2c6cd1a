#include "settings/stored_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "base/memory_settings_store.h"
#include "base/registry.h"
#include "base/scramble.h"
#include "recording_services.h"
#include "settings/new_session_form.h"
#include "settings/recent_lists.h"

namespace quarvel::settings {
namespace {

using base::RegReadInteger;
using base::RegReadString;
using base::SettingsKey;

// The dialog is built from services and state, and members are initialised in the order of their
// declaration, so it must stay last.
class StoredSettingsTest : public ::testing::Test {
 protected:
  base::SettingsStore& Store() { return services.Settings(); }

  testing::RecordingServices services;
  state::CrawlState state;
  TNewSessionForm form{services, state, "/data/"};
};

TEST_F(StoredSettingsTest, ValuesComeBackIntoAFreshDialog) {
  form.RProxyConnection.SetChecked(true);
  form.txtProxyAddress.SetText("10.0.0.1");
  // The escapes are the three UTF-8 bytes of one character, so the password is not plain ASCII. A
  // hex escape runs on as long as hex digits follow; the "s" ends this one, but a letter from a to
  // f would be swallowed.
  form.txtProxyPassword.SetText("pa\xe5\x90\x8dss");
  form.txtMaximumThreads.SetText("7");
  form.chkRequestTimeOutPeriod.SetChecked(false);
  form.memExcludeFilter.SetText("ads\r\nbanner");
  form.mem_DonotExtractSites.SetText("example.com");
  form.cboAgent.SetText("Agent/1");
  form.optSaveEMailsLineByLine.SetChecked(true);
  form.txtContactSearchAddress.SetText("http://contacts.test/");
  form.btnCancel.Click();  // closing either way stores the values

  // The stored text ends each line with CRLF, the last one included. Loading must not turn that
  // final line end into an extra empty line, which the check of Lines() below covers.
  EXPECT_EQ(base::RegReadString(Store(), base::SettingsKey, "ExcludeFilter"), "ads\r\nbanner\r\n");
  EXPECT_EQ(base::RegReadInteger(Store(), base::SettingsKey, "MaxThreads"), 7);

  TNewSessionForm other(services, state, "/data/");
  LoadStoredSettings(other, Store());
  EXPECT_TRUE(other.RProxyConnection.Checked());
  EXPECT_EQ(other.txtProxyAddress.Text(), "10.0.0.1");
  EXPECT_EQ(other.txtProxyPassword.Text(), "pa\xe5\x90\x8dss");
  EXPECT_EQ(other.txtMaximumThreads.Text(), "7");
  EXPECT_FALSE(other.chkRequestTimeOutPeriod.Checked());
  EXPECT_EQ(other.memExcludeFilter.Lines(), (std::vector<std::string>{"ads", "banner"}));
  EXPECT_EQ(other.mem_DonotExtractSites.Lines(), std::vector<std::string>{"example.com"});
  EXPECT_EQ(other.cboAgent.Text(), "Agent/1");
  EXPECT_TRUE(other.optSaveEMailsLineByLine.Checked());
  EXPECT_EQ(other.txtContactSearchAddress.Text(), "http://contacts.test/");
}

TEST_F(StoredSettingsTest, MissingValuesLeaveTheControls) {
  form.txtProxyAddress.SetText("kept");
  LoadStoredSettings(form, Store());
  EXPECT_EQ(form.txtProxyAddress.Text(), "kept");
  EXPECT_FALSE(Store().KeyExists(base::SettingsKey));  // reading never creates the key
}

// For this option a stored false has no effect at all: it neither clears the button nor checks its
// CSV counterpart.
TEST_F(StoredSettingsTest, StoredLineByLineFalseDoesNotRecheckCsv) {
  base::RegWriteBool(Store(), base::SettingsKey, "SaveEMailsLineByLine", true, false);
  form.optSaveEMailsLineByLine.SetChecked(true);
  LoadStoredSettings(form, Store());
  EXPECT_TRUE(form.optSaveEMailsLineByLine.Checked());
  EXPECT_FALSE(form.optSaveEMailsCSV.Checked());
}

// Every stored value of the dialog, by its type.
const std::vector<std::string> StoredNumbers = {
    "ConnectViaProxy", "MaxThreads",  "RequestTimeOut",      "CheckRequestTimeOut",
    "SearchCountryIndex", "SaveEMailsLineByLine", "HttpsReach", "FullDecoding",
    "RefuseJunkAddresses", "PoliteCrawling", "HostDelay", "MaxPageSize"};
const std::vector<std::string> StoredTexts = {
    "ProxyAddress", "ProxyPort", "ProxyUserName", "ProxyPassword", "Agent",
    "CheckFileDateTime_LastDate", "CheckFileDateTime_LastTime", "IncludeFilter", "ExcludeFilter",
    "ExcludeFilter_Email", "IncludeFilter_Email", "Filter_memContainingText",
    "Filter_mem_DonotExtractSites", "BinaryFilesExtList", "ContactSearchAddress",
    "CertificateFile"};

// What a shown dialog holds, as it would store it.
std::map<std::string, std::optional<base::SettingsValue>> Shown(TNewSessionForm& form) {
  base::MemorySettingsStore store;
  SaveStoredSettings(form, store);
  std::map<std::string, std::optional<base::SettingsValue>> values;
  for (const auto* names : {&StoredNumbers, &StoredTexts}) {
    for (const std::string& name : *names) values[name] = store.ReadValue(SettingsKey, name);
  }
  return values;
}

// A stored value of the wrong type - a text where a number belongs, a number where a text
// does - leaves its control at its default, with one warning, and the dialog shows.
TEST(StoredSettingsOfTheWrongType, LeaveTheirControlAtItsDefaultWithOneWarning) {
  state::CrawlState state;
  testing::RecordingServices plain;
  TNewSessionForm fresh(plain, state, "/data/");
  fresh.DoShow();
  const auto defaults = Shown(fresh);
  ASSERT_EQ(defaults.size(), 28u);

  for (const auto* names : {&StoredNumbers, &StoredTexts}) {
    for (const std::string& name : *names) {
      SCOPED_TRACE(name);
      testing::RecordingServices services;
      if (names == &StoredNumbers) {
        base::RegWriteString(services.Settings(), SettingsKey, name, true, "text");
      } else {
        base::RegWriteInteger(services.Settings(), SettingsKey, name, true, 5);
      }
      TNewSessionForm form(services, state, "/data/");
      EXPECT_NO_THROW(form.DoShow());
      ASSERT_EQ(services.Messages.size(), 1u);
      EXPECT_EQ(services.Messages[0].Text, "存储的设置 " + name + " 无法读取，已使用默认值。");
      EXPECT_EQ(services.Messages[0].Kind, ui::MsgKind::Warning);
      EXPECT_EQ(Shown(form), defaults);
    }
  }
}

// An unreadable count leaves its list out, an unreadable entry only itself.
TEST(StoredSettingsOfTheWrongType, LeaveTheirRecentEntriesOut) {
  testing::RecordingServices services;
  base::SettingsStore& store = services.Settings();
  base::RegWriteString(store, SettingsKey, "Count_SiteAddress", true, "many");
  base::RegWriteString(store, SettingsKey, "Item_SiteAddress1", true, "http://a.com/");
  base::RegWriteInteger(store, SettingsKey, "Count_SaveFolder", true, 2);
  base::RegWriteInteger(store, SettingsKey, "Item_SaveFolder1", true, 7);
  base::RegWriteString(store, SettingsKey, "Item_SaveFolder2", true, "/kept/");
  state::CrawlState state;
  std::unique_ptr<TNewSessionForm> form;
  ASSERT_NO_THROW(form = std::make_unique<TNewSessionForm>(services, state, "/data/"));
  EXPECT_TRUE(form->cboMainUrl.Items().empty());
  EXPECT_EQ(form->cboSaveFolder.Items(), std::vector<std::string>{"/kept/"});
  ASSERT_EQ(services.Messages.size(), 2u);
  EXPECT_EQ(services.Messages[0].Text, "存储的设置 Count_SiteAddress 无法读取，已使用默认值。");
  EXPECT_EQ(services.Messages[1].Text, "存储的设置 Item_SaveFolder1 无法读取，已使用默认值。");
}

// The password of all 256 byte values includes a zero byte, so nothing on the way may treat the
// text as zero-terminated. Each byte becomes two upper-case hex digits: "secret" has 6 bytes and
// is stored as 12 characters.
TEST(ProxyPassword, ScrambleRoundTripKeepsEveryByteAndTheLength) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  for (const std::string& password : {std::string("secret"), everyByte, std::string()}) {
    EXPECT_EQ(base::ScrambleText(password).size(), password.size());
    const std::string stored = ScramblePassword(password);
    EXPECT_EQ(stored.size(), 2 * password.size());
    EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The result is an optional, and one without a value never equals a string, so this also
    // checks that decoding succeeded.
    EXPECT_EQ(UnscramblePassword(stored), password);
  }
  EXPECT_NE(ScramblePassword("secret").find("736563726574"), 0u);  // not the plain bytes
  // Text with an odd number of digits or with characters that are not hex gives no value, which
  // callers can tell from an empty password.
  EXPECT_FALSE(UnscramblePassword("ABC").has_value());
  EXPECT_FALSE(UnscramblePassword("ZZ").has_value());
}

TEST_F(StoredSettingsTest, EmptyProxyPasswordStoresEmptyText) {
  SaveStoredSettings(form, Store());
  EXPECT_EQ(base::RegReadString(Store(), base::SettingsKey, "ProxyPassword"), "");
}

// Entries are numbered from 1, so 20 items are stored as numbers 1 to 15 and number 16 is never
// written. A list without entries still gets its count, 0.
TEST_F(StoredSettingsTest, RecentListsStoreAtMost15) {
  std::vector<std::string> items;
  for (int i = 1; i <= 20; ++i) items.push_back("http://site" + std::to_string(i) + ".com");
  form.cboMainUrl.SetItems(items);
  SaveRecentLists(form, Store());
  EXPECT_EQ(base::RegReadInteger(Store(), base::SettingsKey, "Count_SiteAddress"), 15);
  EXPECT_EQ(base::RegReadString(Store(), base::SettingsKey, "Item_SiteAddress1"), "http://site1.com");
  EXPECT_EQ(base::RegReadString(Store(), base::SettingsKey, "Item_SiteAddress15"), "http://site15.com");
  EXPECT_FALSE(base::RegValueExists(Store(), base::SettingsKey, "Item_SiteAddress16"));
  EXPECT_EQ(base::RegReadInteger(Store(), base::SettingsKey, "Count_SaveFolder"), 0);

  // A stored count above 15 loads 15 entries.
  base::RegWriteInteger(Store(), base::SettingsKey, "Count_SiteAddress", true, 20);
  // Constructing the dialog loads the recent lists, so the raised count must be in the store
  // before this line.
  TNewSessionForm other(services, state, "/data/");
  ASSERT_EQ(other.cboMainUrl.Items().size(), 15u);
  EXPECT_EQ(other.cboMainUrl.Items().front(), "http://site1.com");
}

// An entry already in the list is moved, so three items stay three; an unknown one is inserted at
// the top and makes four. The combo's text must survive the reordering.
TEST(RecentEntries, PromotingMovesAnExistingEntryToTheTop) {
  testing::RecordingServices services;
  state::CrawlState state;
  TNewSessionForm form(services, state, "/data/");
  ui::ComboBox& combo = form.cboMainUrl;
  combo.SetItems({"http://a.com", "http://b.com", "http://c.com"});
  combo.SetText("http://c.com");
  PromoteRecentEntry(combo);
  EXPECT_EQ(combo.Items(), (std::vector<std::string>{"http://c.com", "http://a.com",
                                                      "http://b.com"}));
  EXPECT_EQ(combo.Text(), "http://c.com");
  combo.SetText("http://new.com");
  PromoteRecentEntry(combo);
  EXPECT_EQ(combo.Items().size(), 4u);
  EXPECT_EQ(combo.Items().front(), "http://new.com");
  EXPECT_EQ(combo.Text(), "http://new.com");
}

}  // namespace
}  // namespace quarvel::settings
