// F1 and every "帮助" button open their page of the help beside the program (the build copies
// the pages there) in the browser; the services record what they would open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "app/main_form.h"
#include "base/memory_settings_store.h"
#include "gui/views.h"
#include "gui_fixture.h"
#include "filter/email_filter_main.h"
#include "settings/new_session_form.h"
#include "ui/help.h"

namespace quarvel::gui::testing {
namespace {

namespace fs = std::filesystem;

class HelpPagesTest : public MainWindowFixture {
 protected:
  // Builds the expected path from the same services the form uses, so the comparison holds
  // wherever the program folder is.
  std::string Page(const std::string& topic) { return ui::HelpPage(services_, topic); }
  // F1 (on the control that has the focus) and a click on "帮助", as the user gives them.
  static void AskForHelp(QWidget& view, const char* helpButton = "btnHelp") {
    // Each call records two openings of the same page, first from the key and then from the
    // button; the expected lists below count on that. Without a focused control the key goes to
    // the window itself.
    QTest::keyClick(view.focusWidget() ? view.focusWidget() : &view, Qt::Key_F1);
    QTest::mouseClick(&Child<QPushButton>(view, helpButton), Qt::LeftButton);
  }

};

TEST_F(HelpPagesTest, EveryHelpButtonAndF1OpenTheirPage) {
  QWidget* window = services_.ViewOf(*main_);
  ASSERT_NE(window, nullptr);
  // The short wait for activation comes before the first key, so that F1 meets an active window.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_F1);
  ASSERT_EQ(services_.Opened, std::vector<std::string>{Page("index.htm")});

  // The new-extraction dialog, and from it the URL generator.
  bool generatorShown = false;
  // Serves both dialogs. The first run, for the new-extraction dialog, is still inside its click
  // on the generator button when the generator comes up and this lambda runs a second time for it.
  ModalUser user([&](QWidget& modal) {
    // Child throws when a widget is missing. The exception must not pass through Qt's event loop,
    // and the dialog must still be closed, or ShowModal would never return.
    try {
      AskForHelp(modal);
      if (modal.objectName() == "URLGeneratorView") {
        generatorShown = true;
        QTest::mouseClick(&Child<QPushButton>(modal, "btnClose"), Qt::LeftButton);
        return;
      }
      QTest::mouseClick(&Child<QRadioButton>(modal, "optURLsFromFile"), Qt::LeftButton);
      // Returns only after the nested run has closed the generator, so the Cancel click that
      // follows finds this dialog on top again.
      QTest::mouseClick(&Child<QPushButton>(modal, "btnURLGenerator"), Qt::LeftButton);
      QTest::mouseClick(&Child<QPushButton>(modal, "btnCancel"), Qt::LeftButton);
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
      modal.close();
    }
  });
  EXPECT_EQ(main_->NewSessionForm->ShowModal(), ui::ModalResult::Cancel);
  EXPECT_TRUE(generatorShown);
  // One page from the main window, then two for each of the two dialogs: five in all.
  EXPECT_EQ(services_.Opened,
            (std::vector<std::string>{Page("index.htm"), Page("extraction_settings.htm"),
                                      Page("extraction_settings.htm"), Page("url_generator.htm"),
                                      Page("url_generator.htm")}));
  // Equal paths do not prove that there is a page to show, so each must also be a file on disk.
  for (const std::string& page : services_.Opened) EXPECT_TRUE(fs::is_regular_file(page)) << page;
}

TEST_F(HelpPagesTest, TheSaveDialogAndTheFilterToolOpenTheirPages) {
  main_->ListView_Email.Add("info@example.com", {"http://www.example.com/", "Example"});
  // Answers the save dialog and later the filter's options. Both have their help button under the
  // same name but are left by different buttons, so the object name decides.
  ModalUser user([&](QWidget& modal) {
    try {
      AskForHelp(modal, "BitBtn3");
      const bool save = modal.objectName() == "SaveResultsView";
      QTest::mouseClick(&Child<QPushButton>(modal, save ? "btnClose" : "BitBtn2"), Qt::LeftButton);
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
      modal.close();
    }
  });
  // The dialog is closed without saving, and the command reports that as false.
  EXPECT_FALSE(main_->btnSaveDataClick());

  main_->btnFilterList.Click();
  ASSERT_NE(main_->FrmEmailFilterMain, nullptr);
  QWidget* filter = services_.ViewOf(*main_->FrmEmailFilterMain);
  ASSERT_NE(filter, nullptr);
  // The tool fills its input list from a timer, so the one row added above arrives a little later.
  ASSERT_TRUE(ProcessUntil([&] { return main_->FrmEmailFilterMain->LvwInput.Count() == 1; }));
  // The filter window is not modal and ModalUser passes it over, so its help is asked for here.
  AskForHelp(*filter, "BitBtn3");
  QTest::mouseClick(&Child<QPushButton>(*filter, "BitBtnFilter"), Qt::LeftButton);  // its options
  // Three windows, each asked twice, in the order they came up.
  EXPECT_EQ(services_.Opened,
            (std::vector<std::string>{Page("save_dialog.htm"), Page("save_dialog.htm"),
                                      Page("email_filter.htm"), Page("email_filter.htm"),
                                      Page("email_filter_option.htm"),
                                      Page("email_filter_option.htm")}));
  main_->FrmEmailFilterMain->Close();
}

}  // namespace
}  // namespace quarvel::gui::testing
