#pragma once
// Base of every headless component: a named piece of a form with the state a view shows.
// Components never talk to a display; views follow them through `Changed`.

#include <functional>
#include <string>

#include "ui/signal.h"

namespace quarvel::ui {

class Form;

using Event = std::function<void()>;

class Component {
 public:
  // Registers the component with its owner form under `name` (the owner may be null).
  Component(Form* owner, std::string name);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& Name() const { return name_; }
  Form* Owner() const { return owner_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  // Any displayed property changed (caption, enabled, visible, hint, text, checked, ...).
  Signal<> Changed;
  // The component is being destroyed: views drop their binding without touching it again.
  Signal<> Destroying;

 protected:
  template <typename T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed.Emit();
  }
  static void Fire(const Event& event) {
    if (event) event();
  }

 private:
  Form* owner_;
  std::string name_;
  std::string caption_;
  std::string hint_;
  bool enabled_ = true;
  bool visible_ = true;
};

}  // namespace quarvel::ui
