/*
 * Keeps a form's component registry, bounds, modal result and focus, and leaves the actual showing
 * to the services. Setters store the new state first and emit their signal afterwards, so
 * observers read current values. ShowModal, SetModalResult and Close share modalResult_, which is
 * how a closing form tells its caller what was chosen.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/services.h"

namespace quarvel::ui {

Form::Form(Services& services, std::string name)
    : Component(nullptr, std::move(name)), services_(services) {
  SetVisible(false);
}

Form::~Form() = default;

Component* Form::FindComponent(const std::string& name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void Form::Register(Component& component) {
  components_.push_back(&component);
  byName_[component.Name()] = &component;
}

void Form::Unregister(Component& component) {
  std::erase(components_, &component);
  const auto it = byName_.find(component.Name());
  // Two components may share a name, the later one holding the entry; the pointer test keeps that
  // entry when the earlier one leaves.
  if (it != byName_.end() && it->second == &component) byName_.erase(it);
}

void Form::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(width, minWidth_);
  height_ = std::max(height, minHeight_);
  BoundsChanged.Emit();
}

void Form::SetMinSize(int width, int height) {
  minWidth_ = width;
  minHeight_ = height;
  SetBounds(left_, top_, width_, height_);
}

void Form::SetWindowState(WindowState state) {
  windowState_ = state;
  BoundsChanged.Emit();
}

void Form::SetPosition(FormPosition position) { position_ = position; }

void Form::Centre() {
  const ScreenArea area = services_.WorkArea();
  // Work area 1024 wide at left 0, form 640: left is (1024 - 640) / 2 = 192.
  SetBounds(area.Left + (area.Width - width_) / 2, area.Top + (area.Height - height_) / 2, width_,
            height_);
}

void Form::SetFont(const FontInfo& font) { Assign(font_, font); }

ModalResult Form::ShowModal() {
  // Clears the result of an earlier showing.
  modalResult_ = ModalResult::None;
  const ModalResult result = services_.ShowModal(*this);
  modalResult_ = result == ModalResult::None ? ModalResult::Cancel : result;
  return modalResult_;
}

void Form::SetModalResult(ModalResult result) {
  modalResult_ = result;
  if (result != ModalResult::None) Closed.Emit();
}

void Form::Show() { services_.ShowForm(*this); }

bool Form::Close() {
  CloseAction action = DefaultCloseAction;
  if (OnClose) OnClose(action);
  if (action == CloseAction::None) return false;
  // A result already set, such as OK, survives; a plain close counts as Cancel.
  if (modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
  SetVisible(false);
  Closed.Emit();
  return true;
}

void Form::FocusControl(Component& control) {
  if (!Visible() || !control.Enabled() || !control.Visible()) return;
  focused_ = &control;
  FocusRequested.Emit(&control);
}

void Form::DoShow() {
  SetVisible(true);
  Fire(OnShow);
}

}  // namespace quarvel::ui
