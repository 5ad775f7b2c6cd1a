// The main window's "过滤": the filter tool window opens once, comes back to the front, and a
// closed one gives way to a new one that takes the e-mail list afresh.
#include <gtest/gtest.h>

#include "filter/email_filter_main.h"
#include "main_form_fixture.h"

namespace quarvel::app::testing {
namespace {

class FilterCommand : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    services_.SetProgramFolder(root_.string() + "/");
  }
  std::size_t WindowsShown() const {
    return static_cast<std::size_t>(std::count(services_.FormsShown().begin(),
                                               services_.FormsShown().end(),
                                               std::string("FrmEmailFilterMain")));
  }
};

TEST_F(FilterCommand, OpensTheToolOnceAndBringsItBack) {
  TMainForm& form = Create();
  AddEmails({{"a@a.com", "http://a.com/", "A"}});
  form.btnFilterList.Click();
  ASSERT_TRUE(form.FrmEmailFilterMain);
  EXPECT_TRUE(form.FilterWindowOpen);
  filter::TFrmEmailFilterMain* tool = form.FrmEmailFilterMain.get();
  EXPECT_TRUE(tool->Visible());
  EXPECT_TRUE(tool->Timer1.Enabled());
  tool->Timer1Timer();
  EXPECT_EQ(tool->LvwInput.Count(), 1u);

  // A second click shows the same window, restored from the taskbar.
  tool->SetWindowState(ui::WindowState::Minimized);
  AddEmails({{"b@b.com", "", ""}});
  form.btnFilterList.Click();
  EXPECT_EQ(form.FrmEmailFilterMain.get(), tool);
  EXPECT_EQ(tool->GetWindowState(), ui::WindowState::Normal);
  EXPECT_EQ(tool->LvwInput.Count(), 1u);
  EXPECT_EQ(WindowsShown(), 2u);

  // Closed, it is replaced by a new window that imports the list again.
  EXPECT_TRUE(tool->Close());
  EXPECT_FALSE(form.FilterWindowOpen);
  form.btnFilterList.Click();
  ASSERT_TRUE(form.FrmEmailFilterMain);
  EXPECT_TRUE(form.FilterWindowOpen);
  form.FrmEmailFilterMain->Timer1Timer();
  EXPECT_EQ(form.FrmEmailFilterMain->LvwInput.Count(), 2u);
}

TEST_F(FilterCommand, CopyBackRefreshesTheMainCount) {
  TMainForm& form = Create();
  AddEmails({{"a@a.com", "", ""}, {"A@a.com", "", ""}, {"b@b.com", "", ""}});
  form.UpdateCountLabel();
  form.btnFilterList.Click();
  filter::TFrmEmailFilterMain& tool = *form.FrmEmailFilterMain;
  tool.Timer1Timer();
  services_.QueueModal("FrmOptions", [](ui::Form& dialog) {
    static_cast<filter::TFrmOptions&>(dialog).BitBtn1.Click();
    return ui::ModalResult::None;
  });
  tool.BitBtnFilter.Click();
  services_.QueueMessageAnswer(ui::MsgAnswer::Yes);
  tool.BitBtnCopy.Click();
  EXPECT_EQ(EmailColumn(0), (std::vector<std::string>{"a@a.com", "b@b.com"}));
  EXPECT_EQ(form.Label14.Caption(), "2");
}

TEST_F(FilterCommand, ClosingTheProgramClosesTheToolFirst) {
  TMainForm& form = Create();
  form.btnFilterList.Click();
  form.FrmEmailFilterMain->LvwSkipped.SetColumnWidth(3, 222);
  form.Close();
  EXPECT_FALSE(form.FilterWindowOpen);
  filter::TOptions stored;
  stored.LoadOptions(services_.ProgramFileToRead(filter::EmailFilterFileName));
  EXPECT_EQ(stored.ColumnSize("LvwSkipped_原因"), "222");
}

}  // namespace
}  // namespace quarvel::app::testing
