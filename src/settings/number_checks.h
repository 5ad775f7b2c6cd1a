#pragma once
// The numbers of the dialog that no run can do with (no downloads at all, a time-out that ends
// every download, a negative depth or page count). One set of rules for whatever fills the
// edits - the user, quarvel-cli's options and --set, the stored settings, an extraction log -
// checked when the dialog is confirmed; the up-downs start at the same least numbers. A text
// that is no number is not refused here: the capture gives it its fallback.

#include <optional>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/pages.h"

namespace quarvel::settings {

class TNewSessionForm;

struct TNumberCheckFailure {
  std::string Message;
  ui::TabSheet* Page = nullptr;
  ui::Edit* Control = nullptr;
};

// The least number the edit called component takes, or nothing when no rule bounds it.
std::optional<int> LeastNumberOf(std::string_view component);
// The first number in force that is below its least, or nothing.
std::optional<TNumberCheckFailure> FailedNumberCheck(TNewSessionForm& form);

}  // namespace quarvel::settings
