/*
 * Builds a list of numbered URLs in a memo and saves it to a text file. A start click reads the
 * three numbers, then joins front part, counter and tail line by line in a loop that lets the form
 * handle its messages after each line. Stopping and closing therefore only set StopRequested,
 * which the loop checks. Whether a generation is running is not kept in a field but read from the
 * visibility of btnStop, which ShowGenerating switches. SavedFileName carries the result to the
 * caller once a save has succeeded.
 */
#include "settings/url_generator_form.h"

#include <filesystem>

#include "base/file_utils.h"
#include "settings/capture_text.h"
#include "ui/help.h"

namespace quarvel::settings {

namespace {

// Appends only when the path has no extension at all: "urls" becomes "urls.txt", while "urls.csv"
// stays, and so does "list.v2", whose ".v2" counts as an extension.
std::string WithTxtExtension(const std::string& fileName) {
  return std::filesystem::path(fileName).extension().empty() ? fileName + ".txt" : fileName;
}

}  // namespace

std::string CounterText(std::int64_t n, const TCounterFormat& format) {
  std::string counter = std::to_string(n);
  const auto digits = static_cast<std::int64_t>(counter.size());
  // Past this test the counter has at most Length digits, so the loop below adds at least one
  // leading character. With "0" and length 5, 123 becomes "000123" and 12345 becomes "012345",
  // while 123456 returns here unchanged.
  if (!format.Padded || digits > format.Length) return counter;
  std::string padding;
  for (std::int64_t i = 0; i < format.Length - digits + 1; ++i) padding += format.LeadingChar;
  return padding + counter;
}

TURLGeneratorForm::TURLGeneratorForm(ui::Services& services)
    : ui::Form(services, "URLGeneratorForm") {
  CreateComponents();
}

void TURLGeneratorForm::CreateComponents() {
  SetCaption("URL 生成");
  SetPosition(ui::FormPosition::ScreenCenter);
  SetMinSize(480, 360);
  SetBounds(0, 0, 640, 480);
  // The form is shown again later, so closing hides it and its texts and list stay.
  DefaultCloseAction = ui::CloseAction::Hide;

  lblURL.SetCaption("基本 URL:");
  txtURL.SetText("http://www.example.com/catalog/");
  lblFPart1.SetCaption("文件名称模板:");
  txtFPart1.SetText("default.asp?Number=");
  lblFPart2_Begining.SetCaption("计数器开始:");
  txtFPart2_Begining.SetText("1");
  txtFPart2_Begining.SetHint("起始值");
  lblFPart2_Ending.SetCaption("计数器结束:");
  txtFPart2_Ending.SetText("200");
  txtFPart2_Ending.SetHint("结束值");
  lblFPart3.SetCaption("尾部:");
  txtFPart3.SetText(";details");
  CheckBox1.SetCaption("计数器选项:");
  lblLeadingChar.SetCaption("前导字符:");
  txtLeadingChar.SetText("0");
  txtLeadingChar.SetMaxLength(1);
  lblLeadingCharCount.SetCaption("计数器长度:");
  txtLeadingCharCount.SetText("5");
  txtLeadingCharCount.SetMaxLength(2);

  Copy1.SetCaption("复制(&C)");
  Copy1.SetShortCut("Ctrl+C");
  SelectAll1.SetCaption("全选(&A)");
  SelectAll1.SetShortCut("Ctrl+A");
  Clear1.SetCaption("清除(&R)");

  btnStart.SetCaption("开始");
  btnSave.SetCaption("保存");
  btnClose.SetCaption("关闭");
  btnStop.SetCaption("停止");
  btnHelp.SetCaption("帮助");
  btnStop.SetVisible(false);
  ProgressBar1.SetVisible(false);
  // Brings the padding fields in line with the box before the first showing.
  CheckBox1Click();

  OnShow = [this] { FormShow(); };
  OnHelp = [this] { btnHelpClick(); };
  // Closing while generating stops the generation after the line in hand.
  OnClose = [this](ui::CloseAction&) {
    if (Generating()) StopRequested = true;
  };
  CheckBox1.OnClick = [this] { CheckBox1Click(); };
  btnStart.OnClick = [this] { btnStartClick(); };
  btnStop.OnClick = [this] { btnStopClick(); };
  btnSave.OnClick = [this] { btnSaveClick(); };
  btnClose.OnClick = [this] { Close(); };
  btnHelp.OnClick = [this] { btnHelpClick(); };
  Copy1.OnClick = [this] { Memo1.CopyToClipboard(); };
  SelectAll1.OnClick = [this] { Memo1.SelectAll(); };
  Clear1.OnClick = [this] { Memo1.Clear(); };
}

// The URL parts and the generated list are left as the previous showing had them.
void TURLGeneratorForm::FormShow() {
  // Only a list saved during this showing goes to the new-extraction dialog.
  SavedFileName.clear();
  Centre();
  CheckBox1Click();
}

void TURLGeneratorForm::CheckBox1Click() {
  const bool counterOption = CheckBox1.Checked();
  for (ui::Component* control : std::initializer_list<ui::Component*>{
           &lblLeadingChar, &txtLeadingChar, &lblLeadingCharCount, &txtLeadingCharCount}) {
    control->SetEnabled(counterOption);
  }
  if (counterOption) FocusControl(txtLeadingChar);
}

// Tries length, start and end in that order and stops at the first failure, so the user sees one
// message and the later numbers stay unset. The length must convert even when the counter option
// is off.
bool TURLGeneratorForm::ReadNumbers(int& length, int& start, int& end) {
  for (const auto& [edit, number] : {std::pair<ui::Edit*, int*>{&txtLeadingCharCount, &length},
                                     {&txtFPart2_Begining, &start},
                                     {&txtFPart2_Ending, &end}}) {
    const auto value = WholeNumber(edit->Text());
    if (!value) {
      App().MessageBox("“" + edit->Text() + "”不是有效的整数值!", ui::MsgKind::Error,
                       ui::MsgButtons::OK);
      return false;
    }
    *number = *value;
  }
  return true;
}

// Showing btnStop also makes Generating() true. The disabled buttons keep a second start or a save
// from running inside the loop's message handling.
void TURLGeneratorForm::ShowGenerating(bool generating) {
  for (ui::Button* button : {&btnStart, &btnSave, &btnClose}) button->SetEnabled(!generating);
  btnClose.SetVisible(!generating);
  btnStop.SetVisible(generating);
  ProgressBar1.SetVisible(generating);
}

void TURLGeneratorForm::btnStartClick() {
  // An earlier stop, or a close during generation, leaves the flag set; without this reset the
  // loop would end after one line.
  StopRequested = false;
  Memo1.Clear();
  const std::string front = txtURL.Text() + txtFPart1.Text();
  int length = 0, start = 0, end = 0;
  // Leaves before ShowGenerating(true), so there is no button state to undo; the old list is
  // already gone.
  if (!ReadNumbers(length, start, end)) return;
  const TCounterFormat format{CheckBox1.Checked(), txtLeadingChar.Text(), length};

  {
    ui::WaitCursor wait(App());
    // Widened before subtracting, since the distance between two ints may not fit an int. For 1 to
    // 200 the range is 0 to 199, and the last position is 200 - 1 = 199.
    ProgressBar1.SetRange(0, std::int64_t{end} - start);
    ProgressBar1.SetPosition(0);
    ShowGenerating(true);
    std::string result;
    // A 64-bit counter can step past the largest int, so the loop also ends when end is that
    // value. With start above end it never runs and the list is empty.
    for (std::int64_t n = start; n <= end; ++n) {
      result += front;
      result += CounterText(n, format);
      result += txtFPart3.Text();
      result += "\r\n";
      ProgressBar1.SetPosition(n - start);
      // Lets a click on btnStop or a close reach its handler, which sets the flag tested next; the
      // line in hand is already complete.
      App().ProcessMessages();
      if (StopRequested) break;
    }
    // Everything generated so far, also after a stop, in one step.
    Memo1.SetText(result);
  }
  ShowGenerating(false);
  // Disabling "开始" moved the focus on; Enter starts again, not the help.
  FocusControl(btnStart);
}

void TURLGeneratorForm::btnStopClick() { StopRequested = true; }

void TURLGeneratorForm::btnSaveClick() {
  ui::FileDialogRequest request;
  request.Filter = "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*";
  // The dialog asks before overwriting, so it must know the name that will be written.
  request.DefaultExt = "txt";
  const auto chosen = App().SaveFileName(request);
  if (!chosen) return;
  // The completed name is both written and remembered, so the caller gets the file that really
  // exists.
  const std::string fileName = WithTxtExtension(*chosen);
  try {
    base::SaveTextFile(fileName, Memo1.Text());
  } catch (const base::EFileError& error) {
    App().MessageBox(error.what(), ui::MsgKind::Error, ui::MsgButtons::OK);
    return;
  }
  // Reached only after a successful write; a cancelled or failed save keeps the name of an earlier
  // one.
  SavedFileName = fileName;
}

void TURLGeneratorForm::btnHelpClick() { ui::OpenHelpTopic(App(), "url_generator.htm"); }

}  // namespace quarvel::settings
