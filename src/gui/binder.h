#pragma once
// Binds a Qt view to its pure form: every widget, action and menu whose objectName is the name
// of one of the form's components follows that component, and user input on it reaches the
// component. The binder adds no events of its own: a change made in code refreshes the widget
// and fires nothing more than the component itself fires; a user's edit is handed to the
// component through the same call the user's action stands for (SetChecked, SetText,
// UserSelect, Click ...), so its event fires once. The root widget follows the form itself
// (caption, font, bounds, minimum size, window state, closing, the keyboard focus, F1).

#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "ui/component.h"
#include "ui/form.h"

class QAbstractItemView;
class QAction;
class QMenu;
class QWidget;

namespace quarvel::ui {
class Button;
class CheckBox;
class ComboBox;
class Edit;
class Label;
class ListBox;
class ListView;
class Memo;
class MenuItem;
class PageControl;
class ProgressBar;
class RadioButton;
class RadioGroup;
class UpDown;
}  // namespace quarvel::ui

namespace quarvel::gui {

class Binder : public QObject {
 public:
  Binder(ui::Form& form, QWidget& root);
  ~Binder() override;

  // Components that found a widget of their name (tests and views use it to check a layout).
  std::size_t BoundCount() const { return bound_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BindForm();
  void MoveFocus(const ui::Component& control);
  void Bind(QObject& object, ui::Component& component);
  bool BindWidget(QWidget& widget, ui::Component& component);
  void BindAction(QAction& action, ui::Component& component);
  void BindMenu(QMenu& menu, ui::MenuItem& item);

  void BindButton(QWidget& widget, ui::Button& button);
  void BindCheckBox(QWidget& widget, ui::CheckBox& check);
  void BindRadioButton(QWidget& widget, ui::RadioButton& radio);
  void BindEdit(QWidget& widget, ui::Edit& edit);
  void BindComboBox(QWidget& widget, ui::ComboBox& combo);
  void BindMemo(QWidget& widget, ui::Memo& memo);
  void BindLabel(QWidget& widget, ui::Label& label);
  void BindProgressBar(QWidget& widget, ui::ProgressBar& bar);
  void BindUpDown(QWidget& widget, ui::UpDown& upDown);
  void BindRadioGroup(QWidget& widget, ui::RadioGroup& group);
  void BindListBox(QAbstractItemView& view, ui::ListBox& list);
  void BindListView(QAbstractItemView& view, ui::ListView& list);
  void BindPageControl(QWidget& widget, ui::PageControl& pages);

  // Shows enabled, visible and hint of any component on a widget.
  void FollowCommon(QWidget& widget, ui::Component& component, bool followVisible = true);
  // Calls refresh now and after every Changed of the component.
  void Follow(ui::Component& component, std::function<void()> refresh);
  // Connects a component signal and remembers how to disconnect it.
  template <typename Signal, typename Slot>
  void Observe(ui::Component& owner, Signal& signal, Slot slot);
  // Runs a user's action on the component (unless the binder itself is updating the widget).
  void FromUser(const std::function<void()>& action);
  // Runs a refresh of widgets with user-event forwarding switched off.
  void Refreshing(const std::function<void()>& refresh);

  ui::Form& form_;
  QWidget& root_;
  std::map<ui::Component*, std::vector<std::function<void()>>> disconnects_;
  bool refreshing_ = false;
  std::size_t bound_ = 0;
};

template <typename Signal, typename Slot>
void Binder::Observe(ui::Component& owner, Signal& signal, Slot slot) {
  if (!disconnects_.contains(&owner)) {
    // A component that goes before its view takes its connections with it.
    const auto id = owner.Destroying.Connect([this, &owner] { disconnects_.erase(&owner); });
    disconnects_[&owner].push_back([&owner, id] { owner.Destroying.Disconnect(id); });
  }
  const auto id = signal.Connect(std::move(slot));
  disconnects_[&owner].push_back([&signal, id] { signal.Disconnect(id); });
}

}  // namespace quarvel::gui
