/*
 * Sets up the dialog and turns its outcome into a TStopChoice: the OK handler stores the checked
 * option in Choice, and AskStopChoice returns it once the modal showing ends.
 */
#include "app/stop_session_form.h"

namespace quarvel::app {

TStopSessionForm::TStopSessionForm(ui::Services& services)
    : ui::Form(services, "StopSessionForm") {
  SetCaption("停止搜集选项");
  SetPosition(ui::FormPosition::ScreenCenter);
  optStopSession.SetCaption("停止搜集");
  optStopSession.SetHint("停止搜集，不保存搜集日志");
  optStopAndSaveSession.SetCaption("停止并保存搜集以供稍后继续");
  optStopAndSaveSession.SetHint(
      "停止并保存当前搜集日志以在稍后通过“文件 - 打开”菜单命令重新开始");
  optStopAndSaveSession.SetChecked(true);
  btnOK.SetCaption("确定");
  btnCancel.SetCaption("取消");
  OnShow = [this] { Centre(); };
  btnOK.OnClick = [this] { btnOKClick(); };
  btnCancel.OnClick = [this] { SetModalResult(ui::ModalResult::Cancel); };
}

TStopChoice TStopSessionForm::AskStopChoice() {
  // The form is reused, so the answer of an earlier showing is cleared first.
  Choice = TStopChoice::Cancelled;
  if (ShowModal() != ui::ModalResult::OK) return TStopChoice::Cancelled;
  return Choice;
}

void TStopSessionForm::btnOKClick() {
  if (optStopSession.Checked()) {
    Choice = TStopChoice::Stop;
  } else if (optStopAndSaveSession.Checked()) {
    Choice = TStopChoice::StopAndSave;
  }
  // Choice is set before this, since AskStopChoice reads it after an OK result.
  SetModalResult(ui::ModalResult::OK);
}

}  // namespace quarvel::app
