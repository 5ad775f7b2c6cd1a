// The front door of a run: the engine starts from a request, reads nothing of the dialog once
// the run has started, and says why it refuses a request through its events, opening no window.

#include <algorithm>
#include <fstream>

#include "../ui/test_services.h"
#include "base/file_utils.h"
#include "engine_fixture.h"
#include "output/run_checkpoint.h"

namespace quarvel::crawl::testing {
namespace {

using Urls = std::vector<std::string>;

bool Requested(const TScriptedHttp& http, const std::string& url) {
  return std::ranges::count(http.Requested(), url) > 0;
}

// The move to the external site and the extraction log (here the checkpoint's) take the dialog
// as the run was confirmed: what the user changes in it afterwards is for the next run.
TEST_F(EngineTest, TheDialogChangedDuringARunChangesNeitherTheSiteSwitchNorTheLog) {
  Page("", "home@site.test <a href=\"http://ext.test/\">ext</a>");
  http.Serve("http://ext.test/", "ext@ext.test");
  StartSite(Url(""), {{"chkFollowExternalURL", "1"},
                      {"cboSpideringMode_ExternalSite", "1"},
                      {"optSearchDepth_ExternalURL", "1"},
                      {"txtSearchDepth_ExternalURL", "0"},
                      {"txtProcessMaxPageVisit", "12"}});
  ASSERT_TRUE(engine.RunInProgress());
  form.mem_DonotExtractSites.SetLines({"ext.test"});
  form.txtProcessMaxPageVisit.SetText("77");
  form.txtSearchDepth_ExternalURL.SetText("5");
  form.chkFollowExternalURL.SetChecked(false);

  engine.Timer_CheckpointTimer();
  const Urls log = base::LoadTextLines(output::CheckpointFolder(Folder()) + "Extraction.log");
  ASSERT_EQ(log.size(), 35u);
  EXPECT_EQ(log[9], "[ProcessMaxPageVisit]=12");
  EXPECT_EQ(log[13], "[FollowExternalURL]=TRUE");
  EXPECT_EQ(log[15], "[ExternalURL_Depth]=0");

  http.RunUntilIdle();
  EXPECT_TRUE(Requested(http, "http://ext.test/")) << "the site was not excluded when confirmed";
  EXPECT_EQ(ended, std::vector<TRunEndReason>{TRunEndReason::Completed});
}

// Services that count every window the engine would open.
class TWindowCount final : public ui::NullServices {
 public:
  ui::MsgAnswer MessageBox(const std::string&, ui::MsgKind, ui::MsgButtons) override {
    ++Windows;
    return ui::MsgAnswer::OK;
  }
  ui::ModalResult ShowModal(ui::Form&) override {
    ++Windows;
    return ui::ModalResult::Cancel;
  }
  int Windows = 0;
};

class RefusedRequestTest : public ::testing::Test {
 protected:
  RefusedRequestTest() : engine(services, state, clients, http) {
    engine.Events().RunRefused.Connect(
        [this](const TRunNotice& notice) { refusals.push_back(notice); });
  }
  ~RefusedRequestTest() override {
    engine.StopRun();
    http.RunUntilIdle();
  }
  std::string Folder() const { return (temp.Path() / "run").string() + "/"; }

  quarvel::testing::TempFolder temp;
  TWindowCount services;
  state::CrawlState state;
  state::TClientList clients;
  TScriptedHttp http;
  TCrawlEngine engine;
  std::vector<TRunNotice> refusals;
};

settings::TRunRequest SearchRequest(const std::string& folder,
                                    std::vector<settings::TSearchEngine> engines) {
  settings::TRunRequest request;
  request.Settings.SourceKind = state::SourceKind::SearchEngines;
  request.Settings.Search_Keyword = {"shoes"};
  request.Settings.MaxThreads = 1;
  request.KeywordsEmpty = false;
  request.Engines = std::move(engines);
  request.RunFolder = folder;
  return request;
}

TEST_F(RefusedRequestTest, AFolderThatCannotBeTheRunFolderIsRefusedThroughTheEvent) {
  const std::string file = (temp.Path() / "file").string();
  std::ofstream(file) << "x";
  settings::TRunRequest request;
  request.Settings.SourceKind = state::SourceKind::WebSite;
  request.Settings.MainURL = "http://site.test/";
  request.RunFolder = file + "/run/";

  EXPECT_FALSE(engine.StartRun(request));
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].Kind, ui::MsgKind::Warning);
  EXPECT_NE(refusals[0].Text.find(file), std::string::npos) << refusals[0].Text;
  EXPECT_EQ(services.Windows, 0);
  EXPECT_FALSE(engine.RunInProgress());
  EXPECT_TRUE(http.Requested().empty());
}

// A search run without a chosen engine is refused, and its folder is free for the next request.
TEST_F(RefusedRequestTest, ASearchRunWithoutAnEngineIsRefusedAndLeavesItsFolderFree) {
  const std::string query = "http://s.test/?q={SEARCH_KEYWORD}";
  EXPECT_FALSE(engine.StartRun(SearchRequest(Folder(), {{"off", query, false}})));
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].Text,
            "未在搜索引擎列表对话框中选择搜索引擎!!\r请至少选择一个搜索引擎然后重试");
  EXPECT_EQ(services.Windows, 0);

  EXPECT_TRUE(engine.StartRun(SearchRequest(Folder(), {{"on", query, true}})));
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_EQ(http.Requested(), Urls{"http://s.test/?q=shoes"});
  EXPECT_EQ(services.Windows, 0);
}

}  // namespace
}  // namespace quarvel::crawl::testing
