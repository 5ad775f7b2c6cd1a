/*
 * Reads and writes typed values in a settings store and adds the rules for missing keys, missing
 * values and wrong types. Each read asks for the key first and gives its default when there is
 * none, before the value is looked up. Writes pass through OpenForWrite, which decides whether
 * there is a key to write into; when there is none, the value is dropped silently.
 */
#include "base/registry.h"

namespace quarvel::base {
namespace {

std::int32_t ReadTypedInteger(const SettingsStore& root, const std::string& key,
                              const std::string& name) {
  const auto value = root.ReadValue(key, name);
  // A missing value gets the same message as a mistyped one.
  if (!value) throw ERegistryException("Invalid data type for '" + name + "'");
  if (const auto* number = std::get_if<std::int32_t>(&*value)) return *number;
  throw ERegistryException("Invalid data type for '" + name + "'");
}

bool OpenForWrite(SettingsStore& root, const std::string& key, bool createKey) {
  if (root.KeyExists(key)) return true;
  if (!createKey) return false;
  root.CreateKey(key);
  // CreateKey returns nothing, so asking again tells whether the key is there now.
  return root.KeyExists(key);
}

}  // namespace

bool RegValueExists(const SettingsStore& root, const std::string& key,
                    const std::string& name) {
  return root.KeyExists(key) && root.ReadValue(key, name).has_value();
}

std::string RegReadString(const SettingsStore& root, const std::string& key,
                          const std::string& name) {
  if (!root.KeyExists(key)) return {};
  const auto value = root.ReadValue(key, name);
  // Unlike a missing integer, a missing text is no error; only a value of the other type throws.
  if (!value) return {};
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  throw ERegistryException("Invalid data type for '" + name + "'");
}

std::int32_t RegReadInteger(const SettingsStore& root, const std::string& key,
                            const std::string& name) {
  // A stored -1 looks the same; RegValueExists tells the two apart.
  if (!root.KeyExists(key)) return -1;
  return ReadTypedInteger(root, key, name);
}

bool RegReadBool(const SettingsStore& root, const std::string& key, const std::string& name) {
  if (!root.KeyExists(key)) return false;
  // Any integer but 0 reads as true, though RegWriteBool stores only 1 for it.
  return ReadTypedInteger(root, key, name) != 0;
}

void RegWriteString(SettingsStore& root, const std::string& key, const std::string& name,
                    bool createKey, const std::string& value) {
  if (OpenForWrite(root, key, createKey)) root.WriteValue(key, name, value);
}

void RegWriteInteger(SettingsStore& root, const std::string& key, const std::string& name,
                     bool createKey, std::int32_t value) {
  if (OpenForWrite(root, key, createKey)) root.WriteValue(key, name, value);
}

void RegWriteBool(SettingsStore& root, const std::string& key, const std::string& name,
                  bool createKey, bool value) {
  RegWriteInteger(root, key, name, createKey, value ? 1 : 0);
}

}  // namespace quarvel::base
