#pragma once
// The per-user settings tree, in the shape of a registry: keys (paths like
// "SOFTWARE\Morvane Software\QVL\2.1") holding named values that are either text or integers.
// Booleans are stored as integers 0/1.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace quarvel::base {

using SettingsValue = std::variant<std::string, std::int32_t>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool KeyExists(const std::string& key) const = 0;
  // Creates the key (and its parents) when it is missing.
  virtual void CreateKey(const std::string& key) = 0;
  // The value, or nothing when the key or the value is missing. Never creates anything.
  virtual std::optional<SettingsValue> ReadValue(const std::string& key,
                                                 const std::string& name) const = 0;
  // Writes into an existing key; callers create the key first.
  virtual void WriteValue(const std::string& key, const std::string& name,
                          const SettingsValue& value) = 0;
};

}  // namespace quarvel::base
