#pragma once
// A crawl state for one start site and a sink that records what the main window would show,
// shared by the link-rule, tag-scan, e-mail and result-page tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_context.h"
#include "analysis/url_routines.h"
#include "support/temp_folder.h"

namespace quarvel::analysis::testing {

struct TEmailRow {
  std::string Address, PageUrl, Title;
  bool operator==(const TEmailRow&) const = default;
};

class TRecordingSink : public TAnalysisSink {
 public:
  void ShowCounter(TShownCounter counter) override { Counters.push_back(counter); }
  std::size_t Memo2LineCount() override { return Memo2.size(); }
  void ClearMemo2() override { Memo2.clear(); }
  void AddMemo2Line(const std::string& line) override { Memo2.push_back(line); }
  void AddEmailRow(const std::string& address, const std::string& pageUrl,
                   const std::string& title) override {
    Rows.push_back({address, pageUrl, title});
  }
  bool DisplayDataInListPanel() override { return DisplayInList; }
  bool AutoSaveData() override { return AutoSave; }
  void ShowWarning(const std::string& caption, const std::string& text) override {
    Warnings.push_back(caption + "|" + text);
  }
  void StopSiteNow() override { ++StopSiteNowCalls; }
  void PushWaitCursor() override { ++CursorDepth; }
  void PopWaitCursor() override { --CursorDepth; }
  void ProcessMessages() override {}

  std::vector<TShownCounter> Counters;
  std::vector<std::string> Memo2;
  std::vector<TEmailRow> Rows;
  std::vector<std::string> Warnings;
  bool DisplayInList = true;
  bool AutoSave = true;
  int StopSiteNowCalls = 0;
  int CursorDepth = 0;
};

inline constexpr const char* DefaultBinaryList =
    "*.zip;*.exe;*.swf;*.pdf;*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.tiff;*.tif;*.xbm;*.mpg;*.avi;*.ani;"
    "*.mpeg;*.mov;*.wav;*.riff;*.mp3;*.mid;*.mp2;*.arc;*.gz;*.z;*.arj;*.lha;*.bh;*.tar;*.jar;"
    "*.cab;*.rar;*.tar;*.ace;*.class;*.cla;*.js;*.css;*.ico;*.rmi;*.doc;*.scr;";

// A fresh start-site run of http://www.example.com/ with its run folder "run/" in the test's
// temporary folder.
class AnalysisTest : public quarvel::testing::TempFolderTest {
 protected:
  void SetUp() override {
    quarvel::testing::TempFolderTest::SetUp();
    std::filesystem::create_directories(folder_ / "run");
    StartSite("http://www.example.com/");
  }

  void StartSite(const std::string& mainUrl) {
    state::TDownloadSession& s = state.DownloadSession;
    s.MainURL = mainUrl;
    s.SaveInFolder = (folder_ / "run").string() + "/";
    s.FileTypeFilter = DefaultBinaryList;
    s.FileTypeFilterOn = true;
    s.ExtractEmail = true;
    state.BinaryFilesExtList = DefaultBinaryList;
    state.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
    state.PageExtensions = ".html.htm.shtml.shtm.phtml.stm.cgi.idc.asp.php.php3.chm";
    state.OnStartSource = true;
    SetSiteFolders(state, mainUrl);
  }

  // A downloaded page beside the run folder; returns its path.
  std::string WritePage(const std::string& bytes) { return Write("page.htm", bytes); }

  std::vector<std::string> Queue() const { return state.DownloadSession.URLQueue.ToVector(); }
  std::vector<std::string> External() const { return state.ExternalSiteList.ToVector(); }

  state::CrawlState state;
  TRecordingSink sink;
  TAnalysisContext ctx{state, sink};
};

}  // namespace quarvel::analysis::testing
