#pragma once
// A settings store that reads through to another one and keeps its own writes in memory: the
// headless runner sees the user's stored settings, and what its run writes (the dialog's values
// on closing, the save dialog's last file) stays in the run, never reaching the stored ones.

#include "base/memory_settings_store.h"
#include "base/settings_store.h"

namespace quarvel::base {

class OverlaySettingsStore : public SettingsStore {
 public:
  // below outlives this store and is only read.
  explicit OverlaySettingsStore(const SettingsStore& below) : below_(below) {}

  bool KeyExists(const std::string& key) const override;
  void CreateKey(const std::string& key) override;
  std::optional<SettingsValue> ReadValue(const std::string& key,
                                         const std::string& name) const override;
  void WriteValue(const std::string& key, const std::string& name,
                  const SettingsValue& value) override;

 private:
  const SettingsStore& below_;
  MemorySettingsStore written_;
};

}  // namespace quarvel::base
