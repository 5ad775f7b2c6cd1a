#pragma once
// The settings store of the programs, in a Qt settings file. The registry-style key
// "SOFTWARE\Morvane Software\QVL\2.1" is the group "2.1" of the organisation "Morvane Software",
// application "QVL" (~/.config/Morvane Software/QVL.conf). The file keeps each value's type
// (text or integer) so that an integer read of a text value fails as it does in a registry.

#include <QSettings>
#include <QString>
#include <set>

#include "base/settings_store.h"

namespace quarvel::platform {

class QSettingsStore : public base::SettingsStore {
 public:
  // The user's settings file.
  QSettingsStore();
  // A settings file of its own (tests).
  explicit QSettingsStore(const QString& fileName);

  bool KeyExists(const std::string& key) const override;
  void CreateKey(const std::string& key) override;
  std::optional<base::SettingsValue> ReadValue(const std::string& key,
                                             const std::string& name) const override;
  void WriteValue(const std::string& key, const std::string& name,
                  const base::SettingsValue& value) override;

  // Writes pending changes to the file (also done on destruction).
  void Sync();
  QString FileName() const { return settings_.fileName(); }

  // The group a registry-style key lives in.
  static QString GroupOf(const std::string& key);

 private:
  mutable QSettings settings_;
  // Keys created in this session that hold no value yet (a settings file has no empty groups).
  std::set<std::string> createdKeys_;
};

}  // namespace quarvel::platform
