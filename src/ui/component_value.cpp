/*
 * Finds a component by name, works out its kind by trying casts in turn, and checks the text
 * before handing it to that kind's setter. A refused value returns a message and leaves the
 * component untouched.
 */
#include "ui/component_value.h"

#include <charconv>

#include "ui/controls.h"
#include "ui/lists.h"

namespace quarvel::ui {

namespace {

// The whole text must be a decimal int: "3" and "-1" pass, while "", "3x", "+3" and overflowing
// numbers fail.
bool ParseIndex(const std::string& value, int& index) {
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, index);
  return ec == std::errc() && ptr == end;
}

// Only the two-character form is rewritten; real line breaks pass through, as Memo::SetText splits
// at them itself.
std::string MemoText(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      text += "\r\n";
      ++i;
    } else {
      text += value[i];
    }
  }
  return text;
}

}  // namespace

std::string SetComponentValue(Form& form, const std::string& name, const std::string& value) {
  Component* component = form.FindComponent(name);
  if (!component) return "no component named " + name;
  int index = 0;
  if (auto* box = dynamic_cast<CheckBox*>(component)) {
    if (value != "0" && value != "1") return name + " takes 1 or 0";
    box->SetChecked(value == "1");
  } else if (auto* radio = dynamic_cast<RadioButton*>(component)) {
    if (value != "0" && value != "1") return name + " takes 1 or 0";
    radio->SetChecked(value == "1");
  } else if (auto* combo = dynamic_cast<ComboBox*>(component)) {
    if (combo->GetStyle() == ComboBox::Style::DropDownList) {
      // The range is checked here because SetItemIndex would turn an index past the end into -1,
      // hiding the mistake. With three items, -1 to 2 are accepted, and -1 selects none.
      if (!ParseIndex(value, index) || index < -1 ||
          index >= static_cast<int>(combo->Items().size())) {
        return name + " takes an item index";
      }
      combo->UserSelect(index);
    } else {
      combo->SetText(value);
    }
  } else if (auto* group = dynamic_cast<RadioGroup*>(component)) {
    if (!ParseIndex(value, index) || index < -1 ||
        index >= static_cast<int>(group->Items().size())) {
      return name + " takes an item index";
    }
    group->SetItemIndex(index);
  } else if (auto* memo = dynamic_cast<Memo*>(component)) {
    memo->SetText(MemoText(value));
  } else if (auto* edit = dynamic_cast<Edit*>(component)) {
    edit->SetText(value);
  } else {
    return name + " cannot be set from text";
  }
  return {};
}

}  // namespace quarvel::ui
