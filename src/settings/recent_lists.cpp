#include "settings/recent_lists.h"

#include <algorithm>

#include "base/registry.h"
#include "settings/new_session_form.h"
#include "settings/stored_settings.h"

namespace quarvel::settings {
namespace {

using base::SettingsKey;

struct RecentList {
  const char* Name;
  ui::ComboBox TNewSessionForm::*Combo;
};

// These names are part of the stored value names; renaming one orphans the entries saved under it.
constexpr RecentList RecentLists[] = {
    {"SiteAddress", &TNewSessionForm::cboMainUrl},
    {"URLFileName", &TNewSessionForm::txtURLFileName},
    {"SaveFolder", &TNewSessionForm::cboSaveFolder},
};

std::string CountName(const RecentList& list) { return std::string("Count_") + list.Name; }
std::string ItemName(const RecentList& list, int number) {
  return std::string("Item_") + list.Name + std::to_string(number);
}

}  // namespace

// A count or an entry that cannot be read is left out (an unreadable count, the whole list).
void LoadRecentLists(TNewSessionForm& form, const base::SettingsStore& store) {
  for (const RecentList& list : RecentLists) {
    if (!base::RegValueExists(store, base::SettingsKey, CountName(list))) continue;
    int count = 0;
    ReadStoredValue(form.App(), CountName(list), [&] {
      count = std::min(base::RegReadInteger(store, base::SettingsKey, CountName(list)),
                       MaxRecentEntries);
    });
    ui::ComboBox& combo = form.*list.Combo;
    for (int number = 1; number <= count; ++number) {
      const std::string name = ItemName(list, number);
      ReadStoredValue(form.App(), name,
                      [&] { combo.AddItem(base::RegReadString(store, base::SettingsKey, name)); });
    }
  }
}

void SaveRecentLists(const TNewSessionForm& form, base::SettingsStore& store) {
  for (const RecentList& list : RecentLists) {
    const auto& items = (form.*list.Combo).Items();
    const int count = std::min(static_cast<int>(items.size()), MaxRecentEntries);
    // The count bounds the next load: after a save of 3 entries, an old fourth item is not read.
    base::RegWriteInteger(store, base::SettingsKey, CountName(list), true, count);
    for (int number = 1; number <= count; ++number) {
      // Stored numbers start at 1, so items[0] becomes Item_SiteAddress1.
      base::RegWriteString(store, base::SettingsKey, ItemName(list, number), true,
                               items[number - 1]);
    }
  }
}

void PromoteRecentEntry(ui::ComboBox& combo) {
  const std::string text = combo.Text();
  // An empty box (the URL file of a site run) is no entry worth remembering.
  if (text.empty()) return;
  std::vector<std::string> items = combo.Items();
  // Removing exact matches first prevents duplicates: b used in {a, b, c} gives {b, a, c}.
  std::erase(items, text);
  items.insert(items.begin(), text);
  combo.SetItems(std::move(items));
  // Keep the text and point the selection at the entry that now holds it.
  combo.SetItemIndex(0);
}

}  // namespace quarvel::settings
