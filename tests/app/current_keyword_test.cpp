// View > "当前关键字" reads the keyword memo of the new-extraction dialog.
#include <gtest/gtest.h>

#include "main_form_fixture.h"
#include "settings/new_session_form.h"

namespace quarvel::app {
namespace {

using testing::MainFormTest;

TEST_F(MainFormTest, CurrentKeywordShowsTheDialogsKeywords) {
  TMainForm& form = Create();
  ASSERT_NE(form.NewSessionForm, nullptr);
  form.CurrentKeyword1.Click();
  EXPECT_EQ(LastMessage().Text, "没有运行中的关键字!");
  EXPECT_EQ(LastMessage().Kind, ui::MsgKind::Information);

  form.NewSessionForm->memKeywords.SetText("shoes\r\nred boots");
  form.CurrentKeyword1.Click();
  EXPECT_EQ(LastMessage().Text, "当前关键字: shoes\r\nred boots");
}

}  // namespace
}  // namespace quarvel::app
