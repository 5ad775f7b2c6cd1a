#pragma once
// A settings store held in memory: the tests' store, and the fallback where nothing persists.

#include <map>
#include <set>
#include <string>

#include "base/settings_store.h"

namespace quarvel::base {

class MemorySettingsStore : public SettingsStore {
 public:
  bool KeyExists(const std::string& key) const override;
  void CreateKey(const std::string& key) override;
  std::optional<SettingsValue> ReadValue(const std::string& key,
                                         const std::string& name) const override;
  void WriteValue(const std::string& key, const std::string& name,
                  const SettingsValue& value) override;

 private:
  std::set<std::string> keys_;
  std::map<std::pair<std::string, std::string>, SettingsValue> values_;
};

}  // namespace quarvel::base
