// The request a run starts from is the same whether the dialog was shown and confirmed ("新建")
// or had its values set and confirmed without a window (quarvel-cli): both start from the stored
// settings and go through the same checks and the same capture.

#include "app/run_requests.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../settings/recording_services.h"
#include "settings/new_session_form.h"
#include "settings/search_engines_form.h"
#include "settings/stored_settings.h"
#include "ui/component_value.h"

namespace quarvel::app {
namespace {

using TValues = std::vector<std::pair<std::string, std::string>>;

void SetValues(ui::Form& form, const TValues& values) {
  for (const auto& [name, value] : values) {
    EXPECT_EQ(ui::SetComponentValue(form, name, value), "") << name;
  }
}

class RunRequestTest : public ::testing::Test {
 protected:
  RunRequestTest() {
    // What an earlier session of the window left as the stored settings.
    settings::TNewSessionForm earlier(services, state, "/data/");
    SetValues(earlier, {{"txtMaximumThreads", "7"},
                        {"chkFollowExternalURL", "1"},
                        {"txtSearchDepth_ExternalURL", "3"},
                        {"memExcludeFilter", "cart\nlogin"}});
    settings::SaveStoredSettings(earlier, services.Settings());
  }

  // The window: the dialog shown, its user setting the values and pressing "确定".
  std::optional<settings::TRunRequest> Shown(const TValues& values) {
    settings::TNewSessionForm form(services, state, "/data/");
    settings::TSearchEnginesForm engines(services);
    form.SetSearchEngines(engines);
    services.Modal = [&](ui::Form& dialog) {
      SetValues(dialog, values);
      form.btnOK.Click();
    };
    return AskNewRun(services, form);
  }

  // quarvel-cli: the dialog prepared without a window, its values set and confirmed.
  std::optional<settings::TRunRequest> Unshown(const TValues& values) {
    settings::TNewSessionForm form(services, state, "/data/");
    settings::TSearchEnginesForm engines(services);
    form.SetSearchEngines(engines);
    PrepareDialog(form, false);
    SetValues(form, values);
    return ConfirmDialog(form, std::nullopt);
  }

  testing::RecordingServices services;
  state::CrawlState state;
};

TEST_F(RunRequestTest, TheShownAndTheUnshownDialogGiveTheSameRequestFromTheStoredSettings) {
  const testing::TempFolder files;
  const std::string urlFile = files.Slash() + "urls.txt";
  std::ofstream(urlFile) << "http://www.shop.test/\n";
  const std::vector<TValues> runs = {
      {{"optWebSiteOrDirs", "1"}, {"cboMainUrl", "http://www.shop.test/"},
       {"cboSaveFolder", "/data/shop/"}, {"txtProcessMaxPageVisit", "12"}},
      {{"optSearchEngines", "1"}, {"memKeywords", "cheap shoes\nboots"},
       {"cboSaveFolder", "/data/shoes/"}},
      {{"optURLsFromFile", "1"}, {"txtURLFileName", urlFile},
       {"chkProcessFirstPageOnly_ExternalSite", "1"},
       {"txtProcessMaxPageVisit_External", "4"}},
  };
  for (const TValues& values : runs) {
    SCOPED_TRACE(values.front().first);
    const std::optional<settings::TRunRequest> shown = Shown(values);
    const std::optional<settings::TRunRequest> unshown = Unshown(values);
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(unshown.has_value());
    EXPECT_EQ(shown->Settings, unshown->Settings);
    EXPECT_EQ(shown->RunFolder, unshown->RunFolder);
    EXPECT_EQ(shown->Engines, unshown->Engines);
    EXPECT_EQ(shown->KeywordsEmpty, unshown->KeywordsEmpty);
    EXPECT_TRUE(shown->ExternalSites == unshown->ExternalSites);
    EXPECT_TRUE(shown->Logged == unshown->Logged);
    // The stored settings are in both, under the values set.
    EXPECT_EQ(unshown->Settings.MaxThreads, 7);
    EXPECT_EQ(unshown->Settings.Filter_URL_Exclude, (std::vector<std::string>{"cart", "login"}));
  }
  EXPECT_TRUE(services.Messages.empty());
}

// A value the dialog's checks refuse gives no request, and the dialog says why, shown or not.
TEST_F(RunRequestTest, ARefusedDialogGivesNoRequestAndSaysWhyEitherWay) {
  const TValues noAddress = {{"optWebSiteOrDirs", "1"}, {"cboMainUrl", ""}};
  EXPECT_FALSE(Shown(noAddress).has_value());
  ASSERT_EQ(services.Messages.size(), 1u);
  const std::string why = services.Messages[0].Text;
  EXPECT_FALSE(Unshown(noAddress).has_value());
  ASSERT_EQ(services.Messages.size(), 2u);
  EXPECT_EQ(services.Messages[1].Text, why);
}

}  // namespace
}  // namespace quarvel::app
