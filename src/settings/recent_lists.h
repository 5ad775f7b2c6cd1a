#pragma once
// The most-recently-used entries of the start-address, URL-file and folder combo boxes, stored
// as Count_<name> and Item_<name>1 (the most recent) onward. At most 15 entries are stored and
// loaded; the lists in memory are not capped.

#include "base/settings_store.h"
#include "ui/controls.h"

namespace quarvel::settings {

class TNewSessionForm;

inline constexpr int MaxRecentEntries = 15;

// Appends the stored entries to the three combo boxes' items (once, when the dialog is created).
void LoadRecentLists(TNewSessionForm& form, const base::SettingsStore& store);
// Stores the three lists (when the main window closes). Entries beyond the count stay.
void SaveRecentLists(const TNewSessionForm& form, base::SettingsStore& store);
// Moves the combo box's text to the top of its items, or inserts it there; the text itself
// does not change.
void PromoteRecentEntry(ui::ComboBox& combo);

}  // namespace quarvel::settings
