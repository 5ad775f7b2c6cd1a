// The registry helpers' read semantics: missing key, missing value, mistyped value.
#include <gtest/gtest.h>

#include "base/memory_settings_store.h"
#include "base/registry.h"

namespace quarvel::base {
namespace {

// Pins down how reads treat an absent key and an absent value differently. Without the key, reads
// give fixed defaults; once the key exists, integer and bool reads throw for a missing or mistyped
// value, while a missing string is still empty. Each test starts with a new store, so the key is
// absent until a write creates it.
TEST(Registry, MissingKeyReadsAsEmptyMinusOneFalseAndIsNotCreated) {
  MemorySettingsStore store;
  EXPECT_EQ(RegReadString(store, SettingsKey, "Left"), "");
  EXPECT_EQ(RegReadInteger(store, SettingsKey, "Left"), -1);
  EXPECT_FALSE(RegReadBool(store, SettingsKey, "Maximized"));
  EXPECT_FALSE(RegValueExists(store, SettingsKey, "Left"));
  EXPECT_FALSE(store.KeyExists(SettingsKey));
}

TEST(Registry, MissingOrMistypedValueInAnExistingKeyFailsIntegerAndBoolReads) {
  MemorySettingsStore store;
  // This one write creates the key and so turns the read of Left from -1 into an exception.
  RegWriteString(store, SettingsKey, "Name", true, "text");
  EXPECT_THROW(RegReadInteger(store, SettingsKey, "Left"), ERegistryException);
  EXPECT_THROW(RegReadBool(store, SettingsKey, "Maximized"), ERegistryException);
  EXPECT_THROW(RegReadInteger(store, SettingsKey, "Name"), ERegistryException);
  EXPECT_EQ(RegReadString(store, SettingsKey, "Missing"), "");
}

TEST(Registry, WritesCreateTheKeyOnlyWhenAsked) {
  MemorySettingsStore store;
  // Without permission to create the key, the write is dropped silently.
  RegWriteInteger(store, SettingsKey, "Left", false, 5);
  EXPECT_FALSE(store.KeyExists(SettingsKey));
  RegWriteInteger(store, SettingsKey, "Left", true, 5);
  RegWriteBool(store, SettingsKey, "Maximized", true, true);
  EXPECT_EQ(RegReadInteger(store, SettingsKey, "Left"), 5);
  EXPECT_TRUE(RegReadBool(store, SettingsKey, "Maximized"));
  EXPECT_TRUE(RegValueExists(store, SettingsKey, "Left"));
}

}  // namespace
}  // namespace quarvel::base
