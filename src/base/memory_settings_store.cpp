/*
 * Keeps the keys in a set and the values in a map under the pair of key and name, so equal names
 * under different keys stay apart.
 */
#include "base/memory_settings_store.h"

namespace quarvel::base {

bool MemorySettingsStore::KeyExists(const std::string& key) const { return keys_.contains(key); }

void MemorySettingsStore::CreateKey(const std::string& key) { keys_.insert(key); }

std::optional<SettingsValue> MemorySettingsStore::ReadValue(const std::string& key,
                                                            const std::string& name) const {
  // keys_ needs no look here: WriteValue stores under existing keys only, and no method removes a
  // key.
  const auto it = values_.find({key, name});
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::WriteValue(const std::string& key, const std::string& name,
                                     const SettingsValue& value) {
  if (!KeyExists(key)) return;
  values_[{key, name}] = value;
}

}  // namespace quarvel::base
