#pragma once
// The dialog's values that outlive the program, under base::SettingsKey of the settings store.
// A missing value leaves its control as it is; a value of the wrong type is not caught here
// (the registry helpers throw and the operation stops at that value).

#include <optional>
#include <string>

#include "base/settings_store.h"

namespace quarvel::settings {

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
