#pragma once
// The dialog's values that outlive the program, under base::SettingsKey of the settings store.
// A missing value leaves its control as it is. So does a value that cannot be read (of another
// type than its control takes: a text where a number belongs), which at the first showing is
// the control's default; it is said in one warning line, and the next close of the dialog
// stores the control's value over it.

#include <functional>
#include <optional>
#include <string>

#include "base/settings_store.h"
#include "ui/services.h"

namespace quarvel::settings {

// Runs read, which takes the stored value name into its control; a value that cannot be read
// leaves the control as read found it and gets one warning line. The one place where the
// dialog's stored values are forgiven.
void ReadStoredValue(ui::Services& services, const std::string& name,
                     const std::function<void()>& read);

class TNewSessionForm;

// Puts every stored value into its control (each time the dialog is shown).
void LoadStoredSettings(TNewSessionForm& form, const base::SettingsStore& store);
// Writes the values (each time the dialog closes, confirmed or cancelled).
void SaveStoredSettings(const TNewSessionForm& form, base::SettingsStore& store);

// The proxy password's stored form: the scrambled bytes as upper-case hexadecimal text, so that
// every byte survives a string value.
std::string ScramblePassword(const std::string& password);
// The password back from its stored form; text that is not hexadecimal gives nothing.
std::optional<std::string> UnscramblePassword(const std::string& stored);

}  // namespace quarvel::settings
