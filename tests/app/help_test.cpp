// The Help menu's manual and the help pages beside the program.
#include <fstream>

#include "main_form_fixture.h"
#include "ui/help.h"

namespace quarvel::app::testing {
namespace {

namespace fs = std::filesystem;

// A test starts with an empty help folder beneath its own data root, so a page exists only once
// the test has written it.
class HelpTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    program_ = root_ / "program";
    fs::create_directories(program_ / "help");
    // The folder is handed over with its trailing slash and Page() joins the same parts, so the
    // expected paths match the opened and reported ones character for character.
    services_.SetProgramFolder(program_.string() + "/");
    Create();
  }
  void WritePage(const char* name) { std::ofstream(program_ / "help" / name) << "<html></html>"; }
  std::string Page(const char* name) const { return (program_ / "help" / name).string(); }

  fs::path program_;
};

TEST_F(HelpTest, TheManualIsTheIndexPageOpenedInTheBrowser) {
  WritePage("index.htm");
  form_->Manual1.Click();
  EXPECT_EQ(services_.ShellOpened(), std::vector<std::string>{Page("index.htm")});
  EXPECT_TRUE(services_.Messages().empty());
  EXPECT_EQ(form_->Manual1.ShortCut(), "F1");
}

TEST_F(HelpTest, AMissingPageIsReportedWithItsFullPathAndNothingOpens) {
  form_->Manual1.Click();
  ui::OpenHelpTopic(services_, "url_generator.htm");
  // The size is asserted first because the lines below index both messages: entry 0 comes from the
  // menu item, entry 1 from the direct call.
  ASSERT_EQ(services_.Messages().size(), 2u);
  EXPECT_EQ(services_.Messages()[0].Text, "文件:“" + Page("index.htm") + "”未找到!");
  EXPECT_EQ(services_.Messages()[1].Text, "文件:“" + Page("url_generator.htm") + "”未找到!");
  EXPECT_EQ(services_.Messages()[1].Kind, ui::MsgKind::Information);
  EXPECT_TRUE(services_.ShellOpened().empty());
}

}  // namespace
}  // namespace quarvel::app::testing
