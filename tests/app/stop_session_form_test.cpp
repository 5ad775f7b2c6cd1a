/*
 * Plays the user of the modal stop dialog and checks which choice it reports. Answer() only queues
 * a handler, so it has to be called before AskStopChoice(), which shows the dialog.
 */
#include "app/stop_session_form.h"

#include <gtest/gtest.h>

#include "platform/headless_services.h"

namespace quarvel::app {
namespace {

class StopSessionFormTest : public ::testing::Test {
 protected:
  // The user's answer: optionally a radio button clicked, then "确定" or "取消".
  void Answer(ui::RadioButton TStopSessionForm::*choose, bool ok) {
    // Captures by value, because the handler runs after Answer() has returned.
    services.QueueModal("StopSessionForm", [choose, ok](ui::Form& shown) {
      auto& dialog = static_cast<TStopSessionForm&>(shown);
      // A null member pointer means the user touches no radio button, so the earlier state
      // decides.
      if (choose) (dialog.*choose).SetChecked(true);
      (ok ? dialog.btnOK : dialog.btnCancel).Click();
      return ui::ModalResult::None;
    });
  }

  // Declared before the form, which is constructed with it and destroyed before it.
  platform::HeadlessServices services;
  TStopSessionForm form{services};
};

TEST_F(StopSessionFormTest, ConfirmingWithoutATouchStopsAndSaves) {
  EXPECT_EQ(form.Caption(), "停止搜集选项");
  EXPECT_EQ(form.optStopAndSaveSession.Hint(),
            "停止并保存当前搜集日志以在稍后通过“文件 - 打开”菜单命令重新开始");
  Answer(nullptr, true);
  EXPECT_EQ(form.AskStopChoice(), TStopChoice::StopAndSave);
}

TEST_F(StopSessionFormTest, TheChoiceStaysForTheNextShowingAndCancellingGivesNone) {
  Answer(&TStopSessionForm::optStopSession, true);
  EXPECT_EQ(form.AskStopChoice(), TStopChoice::Stop);
  Answer(nullptr, true);
  EXPECT_EQ(form.AskStopChoice(), TStopChoice::Stop) << "the radio buttons keep their state";
  Answer(&TStopSessionForm::optStopAndSaveSession, false);
  EXPECT_EQ(form.AskStopChoice(), TStopChoice::Cancelled);
  EXPECT_EQ(form.Choice, TStopChoice::Cancelled);
}

}  // namespace
}  // namespace quarvel::app
