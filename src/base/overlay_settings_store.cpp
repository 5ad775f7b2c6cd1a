#include "base/overlay_settings_store.h"

namespace quarvel::base {

bool OverlaySettingsStore::KeyExists(const std::string& key) const {
  return written_.KeyExists(key) || below_.KeyExists(key);
}

void OverlaySettingsStore::CreateKey(const std::string& key) { written_.CreateKey(key); }

std::optional<SettingsValue> OverlaySettingsStore::ReadValue(const std::string& key,
                                                             const std::string& name) const {
  if (auto value = written_.ReadValue(key, name)) return value;
  return below_.ReadValue(key, name);
}

// A key that exists only below exists here too: its first write creates it in memory.
void OverlaySettingsStore::WriteValue(const std::string& key, const std::string& name,
                                      const SettingsValue& value) {
  if (!KeyExists(key)) return;
  written_.CreateKey(key);
  written_.WriteValue(key, name, value);
}

}  // namespace quarvel::base
