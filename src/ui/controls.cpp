/*
 * Holds the state changes of the simple controls and the order in which they tell others. A setter
 * generally stores the new value first, then emits Changed for views, then fires the program's
 * handler, so both see the finished state. Many setters return early on an equal value, which also
 * ends the recursion when a handler sets the same value again. UpDown passes its position on
 * through its Edit, whose own events fire along the way.
 */
#include "ui/controls.h"

#include <algorithm>
#include <charconv>

#include "ui/form.h"
#include "ui/services.h"

namespace quarvel::ui {

void Button::Click() {
  if (Enabled() && Visible()) Fire(OnClick);
}

void Button::SetGlyph(const std::string& glyph) { Assign(glyph_, glyph); }

void CheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed.Emit();
  Fire(OnClick);
}

RadioButton::RadioButton(Form* owner, std::string name, std::string group)
    : Component(owner, std::move(name)), group_(std::move(group)) {}

void RadioButton::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  // Exclusion works through the owner's component list, so a button without an owner turns nothing
  // off. The nested calls pass false and skip this block, so they go no deeper. This button's
  // OnClick comes last, once the rest of the group is off.
  if (checked && Owner()) {
    for (Component* component : Owner()->Components()) {
      auto* other = dynamic_cast<RadioButton*>(component);
      if (other && other != this && other->group_ == group_) other->SetChecked(false);
    }
  }
  Changed.Emit();
  if (checked) Fire(OnClick);
}

void Edit::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  Changed.Emit();
  Fire(OnChange);
}

void Edit::SetReadOnly(bool readOnly) { Assign(readOnly_, readOnly); }
void Edit::SetMasked(bool masked) { Assign(masked_, masked); }
void Edit::SetMaxLength(int maxLength) { Assign(maxLength_, maxLength); }

void ComboBox::SetStyle(Style style) { Assign(style_, style); }

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // An index that still fits is kept even if another item now stands there; the text is left alone
  // in either case.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  Changed.Emit();
}

void ComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  Changed.Emit();
}

void ComboBox::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
  Changed.Emit();
}

void ComboBox::SetText(const std::string& text) {
  // Searched before the equal-text return, because the items may have changed since the text was
  // set.
  const auto match = std::find(items_.begin(), items_.end(), text);
  itemIndex_ = match == items_.end() ? -1 : static_cast<int>(match - items_.begin());
  if (text_ == text) return;
  text_ = text;
  Changed.Emit();
  Fire(OnChange);
}

void ComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  itemIndex_ = index;
  if (index >= 0) {
    text_ = items_[index];
  } else if (style_ == Style::DropDownList) {
    text_.clear();
  }
  Changed.Emit();
}

void ComboBox::UserSelect(int index) {
  SetItemIndex(index);
  Fire(OnChange);
}

std::string Memo::Text() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void Memo::SetText(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF counts as one break: "a\r\n\r\nb" gives "a", "" and "b".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A final line break adds no empty line, so setting the result of Text() again gives the same
  // lines and fires nothing.
  if (!line.empty()) lines.push_back(line);
  SetLines(std::move(lines));
}

void Memo::SetLines(std::vector<std::string> lines) {
  if (lines == lines_) return;
  lines_ = std::move(lines);
  selText_.clear();
  Changed.Emit();
  Fire(OnChange);
}

void Memo::Add(const std::string& line) {
  lines_.push_back(line);
  // Sends the new line's index instead of Changed, and keeps the selection.
  LinesAppended.Emit(lines_.size() - 1);
  Fire(OnChange);
}

void Memo::Clear() { SetLines({}); }

void Memo::SetReadOnly(bool readOnly) { Assign(readOnly_, readOnly); }

void Memo::UserSelect(std::string selectedText) { selText_ = std::move(selectedText); }

void Memo::SelectAll() {
  selText_ = Text();
  AllSelected.Emit();
}

void Memo::CopyToClipboard() {
  if (selText_.empty() || !Owner()) return;
  Owner()->App().SetClipboardText(selText_);
}

void ProgressBar::SetRange(std::int64_t min, std::int64_t max) {
  min_ = min;
  max_ = max;
  // std::clamp needs its upper bound not below the lower, hence the max: a range of 10 to 5 pins
  // the position at 10.
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  Changed.Emit();
}

void ProgressBar::SetPosition(std::int64_t position) {
  Assign(position_, std::clamp(position, min_, std::max(min_, max_)));
}

void UpDown::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  SetPosition(position_);
}

void UpDown::SetPosition(int position) {
  position_ = std::clamp(position, min_, std::max(min_, max_));
  // Written even when the position is unchanged, which replaces whatever the user had typed.
  if (associate_) associate_->SetText(std::to_string(position_));
  Changed.Emit();
}

void UpDown::SetAssociate(Edit* edit) {
  associate_ = edit;
  if (associate_) associate_->SetText(std::to_string(position_));
}

void UpDown::UserStep(int delta) {
  // Typing in the edit does not move position_, so a complete number there takes precedence. In a
  // range of 0 to 100, "42" stepped by 1 gives 43 and "250" ends at 100; "abc" steps from the
  // stored position.
  int current = position_;
  if (associate_) {
    const std::string& text = associate_->Text();
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc() && end == text.data() + text.size()) current = parsed;
  }
  SetPosition(current + delta);
  Fire(OnClick);
}

}  // namespace quarvel::ui
