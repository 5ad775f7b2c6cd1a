#pragma once
// Setting a form's component by name from text, as a user would: check boxes and radio
// buttons take 1 or 0, drop-down lists and radio groups an item index, memos their lines
// separated by "\n" (a line break or the two characters '\' 'n'), edits and editable combo
// boxes their text. The component fires the events a user's change fires. Headless runs and
// tests set up the new-extraction dialog this way.

#include <string>

#include "ui/form.h"

namespace quarvel::ui {

// Empty on success, else why the value was not taken (no such component, not a number ...).
std::string SetComponentValue(Form& form, const std::string& name, const std::string& value);

}  // namespace quarvel::ui
