#pragma once
// TStopSessionForm ("停止搜集选项"): the question how to stop a running extraction - stop, or
// stop and keep an extraction log to go on later. Created once at start-up and reused; its
// radio buttons keep their state from one showing to the next.

#include "ui/controls.h"
#include "ui/form.h"

namespace quarvel::app {

// The dialog's choice number: 0 when cancelled, else the checked radio button.
enum class TStopChoice { Cancelled = 0, Stop = 1, StopAndSave = 2 };

class TStopSessionForm : public ui::Form {
 public:
  explicit TStopSessionForm(ui::Services& services);

  // Shows the dialog modally; Cancelled when it was cancelled.
  TStopChoice AskStopChoice();
  void btnOKClick();

  ui::RadioButton optStopSession{this, "optStopSession", "StopChoice"};
  ui::RadioButton optStopAndSaveSession{this, "optStopAndSaveSession", "StopChoice"};
  ui::Button btnOK{this, "btnOK"};
  ui::Button btnCancel{this, "btnCancel"};

  TStopChoice Choice = TStopChoice::Cancelled;
};

}  // namespace quarvel::app
