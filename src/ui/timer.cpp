/*
 * Registers a timer, already disabled, with its owner's application and removes it again on
 * destruction; without an owner, both steps are skipped.
 */
#include "ui/timer.h"

#include "ui/form.h"
#include "ui/services.h"

namespace quarvel::ui {

Timer::Timer(Form* owner, std::string name) : Component(owner, std::move(name)) {
  SetEnabled(false);
  if (owner) owner->App().AttachTimer(*this);
}

Timer::~Timer() {
  if (Owner()) Owner()->App().DetachTimer(*this);
}

void Timer::SetInterval(int milliseconds) { Assign(interval_, milliseconds); }

void Timer::Tick() {
  if (Enabled()) Fire(OnTimer);
}

}  // namespace quarvel::ui
