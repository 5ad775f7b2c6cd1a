#pragma once
// A timer component. It only holds its state; the form's services run it (a real timer in the
// programs) and call Tick() from the event loop. Tests call the handlers directly.

#include "ui/component.h"

namespace quarvel::ui {

class Timer : public Component {
 public:
  Timer(Form* owner, std::string name);
  ~Timer() override;
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool IsEnabled() const { return Enabled(); }
  // Fires OnTimer while enabled.
  void Tick();
  Event OnTimer;

 private:
  int interval_ = 1000;
};

}  // namespace quarvel::ui
