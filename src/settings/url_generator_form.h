#pragma once
// TURLGeneratorForm ("URL 生成"): writes numbered URLs, one per line, each made of a fixed front
// part, a counter running over a range and a fixed tail, for sites whose pages differ only by a
// number in the address. Created once at program start and shown modally from the
// new-extraction dialog, which takes a list saved during the showing (SavedFileName) as its URL
// file.

#include <cstdint>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/services.h"

namespace quarvel::settings {

// How a counter is written: in decimal, and with the counter option on, a counter of at most
// Length digits gets LeadingChar in front of it Length - digits + 1 times (so 1 with "0" and
// length 5 becomes "000001", one character longer than the length); a longer counter, or an
// empty LeadingChar, leaves it as it is.
struct TCounterFormat {
  bool Padded = false;
  std::string LeadingChar;
  int Length = 0;
};
std::string CounterText(std::int64_t n, const TCounterFormat& format);

class TURLGeneratorForm : public ui::Form {
 public:
  explicit TURLGeneratorForm(ui::Services& services);

  // ---- Upper panel: the parts of each URL.
  ui::Label lblURL{this, "lblURL"};
  ui::Edit txtURL{this, "txtURL"};
  ui::Label lblFPart1{this, "lblFPart1"};
  ui::Edit txtFPart1{this, "txtFPart1"};
  ui::Label lblFPart2_Begining{this, "lblFPart2_Begining"};
  ui::Edit txtFPart2_Begining{this, "txtFPart2_Begining"};
  ui::Label lblFPart2_Ending{this, "lblFPart2_Ending"};
  ui::Edit txtFPart2_Ending{this, "txtFPart2_Ending"};
  ui::Label lblFPart3{this, "lblFPart3"};
  ui::Edit txtFPart3{this, "txtFPart3"};
  ui::CheckBox CheckBox1{this, "CheckBox1"};  // "计数器选项:"
  ui::Label lblLeadingChar{this, "lblLeadingChar"};
  ui::Edit txtLeadingChar{this, "txtLeadingChar"};
  ui::Label lblLeadingCharCount{this, "lblLeadingCharCount"};
  ui::Edit txtLeadingCharCount{this, "txtLeadingCharCount"};

  // ---- The generated list and its pop-up menu.
  ui::Memo Memo1{this, "Memo1"};
  ui::MenuItem PopupMenu1{this, "PopupMenu1"};
  ui::MenuItem Copy1{this, "Copy1", &PopupMenu1};
  ui::MenuItem SelectAll1{this, "SelectAll1", &PopupMenu1};
  ui::MenuItem Clear1{this, "Clear1", &PopupMenu1};

  // ---- Buttons on the right; "停止" takes the place of "关闭" while generating.
  ui::Button btnStart{this, "btnStart"};
  ui::Button btnSave{this, "btnSave"};
  ui::Button btnClose{this, "btnClose"};
  ui::Button btnStop{this, "btnStop"};
  ui::Button btnHelp{this, "btnHelp"};
  ui::ProgressBar ProgressBar1{this, "ProgressBar1"};

  // ---- State.
  bool StopRequested = false;
  // The file saved during this showing; empty when nothing was saved.
  std::string SavedFileName;

  // ---- Handlers.
  void FormShow();
  void CheckBox1Click();
  void btnStartClick();
  void btnStopClick();
  void btnSaveClick();
  void btnHelpClick();

 private:
  void CreateComponents();
  // The three numbers of a generation in the order they are read; false after reporting the
  // first that does not convert.
  bool ReadNumbers(int& length, int& start, int& end);
  void ShowGenerating(bool generating);
  bool Generating() const { return btnStop.Visible(); }
};

}  // namespace quarvel::settings
