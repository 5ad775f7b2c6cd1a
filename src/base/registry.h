#pragma once
// The registry helpers every form uses for its stored values. A missing key reads as empty,
// -1 or false; a missing or mistyped value makes the integer and boolean reads throw
// ERegistryException. Reads never create the key; writes create it when asked to.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/settings_store.h"

namespace quarvel::base {

// The key under which every stored value of the program lives.
inline constexpr const char* SettingsKey = "SOFTWARE\\Morvane Software\\QVL\\2.1";

class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool RegValueExists(const SettingsStore& root, const std::string& key, const std::string& name);
std::string RegReadString(const SettingsStore& root, const std::string& key,
                          const std::string& name);
std::int32_t RegReadInteger(const SettingsStore& root, const std::string& key,
                            const std::string& name);
bool RegReadBool(const SettingsStore& root, const std::string& key, const std::string& name);

void RegWriteString(SettingsStore& root, const std::string& key, const std::string& name,
                    bool createKey, const std::string& value);
void RegWriteInteger(SettingsStore& root, const std::string& key, const std::string& name,
                     bool createKey, std::int32_t value);
void RegWriteBool(SettingsStore& root, const std::string& key, const std::string& name,
                  bool createKey, bool value);

}  // namespace quarvel::base
