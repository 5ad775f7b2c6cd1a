#pragma once
// The simple controls. Assignments fire the events a click or an edit would fire, as the
// program's handlers expect: CheckBox/RadioButton checks fire OnClick, text changes fire
// OnChange, a ComboBox item index set in code fires nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/component.h"

namespace quarvel::ui {

class Button : public Component {
 public:
  using Component::Component;
  // Fires OnClick when the button is enabled and visible.
  void Click();
  // The picture on the button, as a freedesktop icon name ("media-playback-pause"); empty: none.
  const std::string& Glyph() const { return glyph_; }
  void SetGlyph(const std::string& glyph);
  Event OnClick;

 private:
  std::string glyph_;
};

class CheckBox : public Component {
 public:
  using Component::Component;
  bool Checked() const { return checked_; }
  // Fires OnClick when the state changes.
  void SetChecked(bool checked);
  Event OnClick;

 private:
  bool checked_ = false;
};

// Radio buttons of one form with the same group name exclude each other.
class RadioButton : public Component {
 public:
  RadioButton(Form* owner, std::string name, std::string group = {});
  const std::string& Group() const { return group_; }
  bool Checked() const { return checked_; }
  // Checking fires OnClick when the button was off and turns the rest of its group off;
  // unchecking fires nothing.
  void SetChecked(bool checked);
  Event OnClick;

 private:
  std::string group_;
  bool checked_ = false;
};

class Edit : public Component {
 public:
  using Component::Component;
  const std::string& Text() const { return text_; }
  // Fires OnChange when the text changes.
  void SetText(const std::string& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // A masked edit shows its text as dots (password fields).
  bool Masked() const { return masked_; }
  void SetMasked(bool masked);
  // The most characters a user can type in; 0 for none of the component's own (a view may still
  // have one). Texts set in code are not cut.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength);
  Event OnChange;

 private:
  std::string text_;
  bool readOnly_ = false;
  bool masked_ = false;
  int maxLength_ = 0;
};

class ComboBox : public Component {
 public:
  enum class Style { DropDown, DropDownList };
  using Component::Component;

  Style GetStyle() const { return style_; }
  void SetStyle(Style style);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItem(const std::string& item);
  void ClearItems();

  const std::string& Text() const { return text_; }
  // Fires OnChange when the text changes; the item index follows an exact match.
  void SetText(const std::string& text);
  int ItemIndex() const { return itemIndex_; }
  // Selects an item (or none with -1) and shows its text; fires nothing.
  void SetItemIndex(int index);
  // A user's choice from the list: like SetItemIndex, then OnChange.
  void UserSelect(int index);
  Event OnChange;

 private:
  Style style_ = Style::DropDown;
  std::vector<std::string> items_;
  std::string text_;
  int itemIndex_ = -1;
};

// A multi-line text. Lines are kept without their line ends; Text() joins them with CR LF.
class Memo : public Component {
 public:
  using Component::Component;
  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Text() const;
  // Splits at CR LF, CR or LF; fires OnChange when the lines change.
  void SetText(const std::string& text);
  void SetLines(std::vector<std::string> lines);
  // Appends one line; fires OnChange and LinesAppended.
  void Add(const std::string& line);
  void Clear();
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);

  // The selected part of the text, lines separated by CR LF; a new text selects nothing.
  const std::string& SelText() const { return selText_; }
  // The user's selection, reported by the view; fires nothing.
  void UserSelect(std::string selectedText);
  void SelectAll();
  // Puts the selected text on the clipboard; without a selection the clipboard stays as it is.
  void CopyToClipboard();

  Event OnChange;
  // Lines from the given index on were appended (views append instead of reloading).
  Signal<std::size_t> LinesAppended;
  // SelectAll was called: the view selects its whole text.
  Signal<> AllSelected;

 private:
  std::vector<std::string> lines_;
  bool readOnly_ = false;
  std::string selText_;
};

class Label : public Component {
 public:
  using Component::Component;
};

// A plain container; its visibility and enabled state are those of what it holds.
class Panel : public Component {
 public:
  using Component::Component;
};

class ProgressBar : public Component {
 public:
  using Component::Component;
  std::int64_t Min() const { return min_; }
  std::int64_t Max() const { return max_; }
  std::int64_t Position() const { return position_; }
  void SetRange(std::int64_t min, std::int64_t max);
  void SetPosition(std::int64_t position);

 private:
  std::int64_t min_ = 0;
  std::int64_t max_ = 100;
  std::int64_t position_ = 0;
};

// An up-down spinner; with an associated edit it writes its position there as decimal text.
class UpDown : public Component {
 public:
  using Component::Component;
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);
  // Clamps to the range and shows the position in the associated edit.
  void SetPosition(int position);
  Edit* Associate() const { return associate_; }
  void SetAssociate(Edit* edit);
  // A click on one of the arrows: steps from the edit's number when it holds one.
  void UserStep(int delta);
  Event OnClick;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  Edit* associate_ = nullptr;
};

}  // namespace quarvel::ui
