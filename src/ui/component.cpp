/*
 * Ties a component's lifetime to its form's register and routes property changes through Assign,
 * so setting an equal value emits nothing.
 */
#include "ui/component.h"

#include "ui/form.h"

namespace quarvel::ui {

Component::Component(Form* owner, std::string name) : owner_(owner), name_(std::move(name)) {
  if (owner_) owner_->Register(*this);
}

Component::~Component() {
  // Emitted before unregistering, while the owner still lists the component.
  Destroying.Emit();
  if (owner_) owner_->Unregister(*this);
}

void Component::SetCaption(const std::string& caption) { Assign(caption_, caption); }
void Component::SetEnabled(bool enabled) { Assign(enabled_, enabled); }
void Component::SetVisible(bool visible) { Assign(visible_, visible); }
void Component::SetHint(const std::string& hint) { Assign(hint_, hint); }

}  // namespace quarvel::ui
