// The search engine dialog's rules: loading a country, the caption, adding and deleting
// engines, the check boxes, saving and closing.

#include "settings/search_engines_form.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/registry.h"
#include "recording_services.h"
#include "settings/new_session_form.h"

namespace quarvel::settings {
namespace {

namespace fs = std::filesystem;

// Records each message through the base class, then answers questions from a queue that the test
// fills beforehand. It also replaces the base's modal showing with one that notes the form's name,
// so the Modal callback of the base is not run here.
class AnsweringServices : public testing::RecordingServices {
 public:
  ui::MsgAnswer MessageBox(const std::string& text, ui::MsgKind kind,
                           ui::MsgButtons buttons) override {
    RecordingServices::MessageBox(text, kind, buttons);
    // A box that has just an OK button takes nothing from the queue, so the queued answers stay
    // lined up with the real questions. A question asked when the queue is empty gets OK, which is
    // neither Yes nor No.
    if (buttons == ui::MsgButtons::OK || Answers.empty()) return ui::MsgAnswer::OK;
    const ui::MsgAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  // The form is neither shown nor hidden, and the caller sees a dialog that was cancelled. Tests
  // that need the form loaded must therefore call DoShow themselves, as Open does.
  ui::ModalResult ShowModal(ui::Form& form) override {
    Modals.push_back(form.Name());
    return ui::ModalResult::Cancel;
  }
  std::deque<ui::MsgAnswer> Answers;
  std::vector<std::string> Modals;
};

// Gives each test its own program folder with engine files for countries 0 and 9. The constructor
// writes the files and sets the folder before SetUp builds the form. The form is declared last, so
// it is destroyed before the services it was built with and before the folder is removed.
class SearchEnginesFormTest : public ::testing::Test {
 protected:
  SearchEnginesFormTest() {
    fs::create_directories(temp.Path / "engine");
    services.Folder = temp.Slash();
    // The rows are out of name order, so a sorted load (Alpha, Mid Engine, Zeta) can be told from
    // a load in file order (Zeta, Alpha, Mid Engine). The last field is the check box: two of the
    // three engines are enabled.
    Write(0, "Zeta,http://z.test/?q={SEARCH_KEYWORD},1\r\n"
             "Alpha,http://a.test/?q={SEARCH_KEYWORD},0\r\n"
             "\"Mid Engine\",http://m.test/?q={SEARCH_KEYWORD},1\r\n");
    Write(9, "Baidu,http://www.baidu.test/s?wd={SEARCH_KEYWORD},1\r\n");
  }
  void Write(int country, const std::string& text) const {
    // Binary mode keeps the CRLF line ends as written on each platform. The unnamed stream is
    // closed at the end of the statement, so the form can read the whole file straight afterwards.
    std::ofstream(temp.Path / CountryFileName(country), std::ios::binary) << text;
  }
  // A file that cannot be opened gives empty text rather than a failure. To prove that a file was
  // not written, use fs::exists instead.
  std::string Read(const std::string& name) const {
    std::ifstream in(temp.Path / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TSearchEngine& engine : form->Engines()) names.push_back(engine.Name);
    return names;
  }
  // Goes through the edits and the button, so the form's own checks run as they would for a user.
  void Add(const std::string& name, const std::string& url) {
    form->txtEngineName.SetText(name);
    form->txtEngineURL.SetText(url);
    form->btnAddEngine.Click();
  }
  // Messages are not cleared between steps, so after an action that shows nothing this still
  // returns the text of an earlier one.
  std::string LastMessage() const {
    return services.Messages.empty() ? std::string() : services.Messages.back().Text;
  }
  // Hiding the form first lets one test open it several times, each time as a new showing.
  void Open() {
    form->SetVisible(false);
    form->DoShow();
  }

  testing::TempFolder temp;
  AnsweringServices services;
  std::unique_ptr<TSearchEnginesForm> form;

  void SetUp() override { form = std::make_unique<TSearchEnginesForm>(services); }
};

TEST_F(SearchEnginesFormTest, ShowingLoadsTheCountrySortedByNameWithItsCaption) {
  Open();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Mid Engine", "Zeta"}));
  // The enabled count comes from the file's flags: Zeta and Mid Engine have 1, Alpha has 0.
  EXPECT_EQ(form->Caption(), "搜索引擎列表来自 - 美国 (总计: 3，已启用: 2)");
  // Alpha stood second in the file, so its cleared flag must have moved with its row during the
  // sort.
  EXPECT_FALSE(form->Engines()[0].Enabled);
  EXPECT_EQ(form->RadioGroup_Country.Items().size(), 44u);
  EXPECT_EQ(form->RadioGroup_Country.Columns(), 2);
}

TEST_F(SearchEnginesFormTest, ChoosingACountryLoadsItsFileInFileOrderAndAMissingOneIsEmpty) {
  Open();
  form->SelectCountry(9);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baidu"}));
  EXPECT_EQ(form->Caption(), "搜索引擎列表来自 - 中国 (总计: 1，已启用: 1)");
  // Returning to country 0 gives the file's own order, unlike the first showing, which sorted the
  // same rows by name. Setting the radio group's index loads the file just as SelectCountry does.
  form->RadioGroup_Country.SetItemIndex(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Zeta", "Alpha", "Mid Engine"}));
  // No file was written for country 5. The list becomes empty, the country still changes and no
  // message is shown.
  form->RadioGroup_Country.SetItemIndex(5);
  EXPECT_TRUE(form->Engines().empty());
  EXPECT_EQ(form->CountryName(), "比利时");
  EXPECT_TRUE(services.Messages.empty());
}

// The checks run in the order name, URL, prefix, and the first failure puts the focus on the edit
// at fault. A refused engine changes neither the list nor the Modified flag.
TEST_F(SearchEnginesFormTest, AddingChecksItsTextsInOrderAndRefusesThe2001stEngine) {
  Open();
  Add("", "http://x.test/");
  EXPECT_EQ(LastMessage(), "引擎名称不能为空");
  EXPECT_EQ(form->FocusedControl(), &form->txtEngineName);
  Add("X", "");
  EXPECT_EQ(LastMessage(), "URL 不能为空");
  EXPECT_EQ(form->FocusedControl(), &form->txtEngineURL);
  Add("X", "https://x.test/?q={SEARCH_KEYWORD}");
  EXPECT_EQ(LastMessage(), "无效的 URL!");
  EXPECT_EQ(services.Messages.back().Kind, ui::MsgKind::Warning);
  EXPECT_EQ(form->Engines().size(), 3u);
  EXPECT_FALSE(form->Modified());

  Add("New Engine", "HTTP://new.test/?q={SEARCH_KEYWORD}");
  ASSERT_EQ(form->Engines().size(), 4u);
  // A new engine is enabled and goes to the end of the list, not to its sorted place, which would
  // be before Zeta. Its row 3 becomes the sole selection.
  EXPECT_EQ(form->Engines().back(),
            (TSearchEngine{"New Engine", "HTTP://new.test/?q={SEARCH_KEYWORD}", true}));
  EXPECT_TRUE(form->Modified());
  EXPECT_EQ(form->ListView_Engines.SelCount(), 1u);
  EXPECT_TRUE(form->ListView_Engines.Selected(3));
  EXPECT_EQ(form->FocusedControl(), &form->ListView_Engines);
  EXPECT_EQ(form->Caption(), "搜索引擎列表来自 - 美国 (总计: 4，已启用: 3)");

  std::vector<TSearchEngine> full;
  // Fills 1999 rows, one below the limit of 2000, so that "Last" is still accepted and the next
  // engine is the first one refused. Neither of these two URLs has the placeholder: adding checks
  // just the prefix.
  for (std::size_t i = 0; i < MaxEngines - 1; ++i) {
    full.push_back({"E" + std::to_string(i), "http://e.test/?q={SEARCH_KEYWORD}", true});
  }
  form->UseEngines(full);
  Add("Last", "http://last.test/");
  EXPECT_EQ(form->Engines().size(), MaxEngines);
  Add("One too many", "http://more.test/");
  EXPECT_EQ(LastMessage(), "无法添加超过 2000 个引擎!");
  EXPECT_EQ(form->Engines().size(), MaxEngines);
}

TEST_F(SearchEnginesFormTest, SelectingARowFillsTheEditsAndDeletingAsksFirst) {
  Open();
  form->ListView_Engines.SetSelected(1, true);
  EXPECT_EQ(form->txtEngineName.Text(), "Mid Engine");
  EXPECT_EQ(form->txtEngineURL.Text(), "http://m.test/?q={SEARCH_KEYWORD}");
  EXPECT_TRUE(form->btnDeleteEngine.Enabled());
  // Deleting needs exactly one selected row. A second selected row disables the button, and the
  // test deselects it again before clicking.
  form->ListView_Engines.SetSelected(2, true);
  EXPECT_FALSE(form->btnDeleteEngine.Enabled());
  form->ListView_Engines.SetSelected(2, false);

  // Answering No must leave the list and the flag as they were. The row also stays selected, so
  // the second click below asks about the same engine.
  services.Answers = {ui::MsgAnswer::No};
  form->btnDeleteEngine.Click();
  EXPECT_EQ(LastMessage(), "你确定你想要删除引擎“Mid Engine”?\r你无法撤消该操作。");
  EXPECT_EQ(services.Messages.back().Kind, ui::MsgKind::Confirmation);
  EXPECT_EQ(form->Engines().size(), 3u);
  EXPECT_FALSE(form->Modified());

  services.Answers = {ui::MsgAnswer::Yes};
  form->btnDeleteEngine.Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Zeta"}));
  EXPECT_TRUE(form->Modified());
  EXPECT_FALSE(form->btnDeleteEngine.Enabled());
  EXPECT_EQ(form->txtEngineName.Text(), "");
  // Alpha (off) and Zeta (on) remain, hence a total of 2 with 1 enabled. The deletion also cleared
  // the selection and the edits.
  EXPECT_EQ(form->Caption(), "搜索引擎列表来自 - 美国 (总计: 2，已启用: 1)");
}

// The caption follows each change of a check box: 2 enabled at first, then 3, 0 and 1. The
// Modified flag stays clear, so cancelling does not save such changes, while OK does write them.
TEST_F(SearchEnginesFormTest, CheckBoxesChangeTheCountButAreNoModification) {
  Open();
  form->btnSelectAll.Click();
  EXPECT_EQ(form->Caption(), "搜索引擎列表来自 - 美国 (总计: 3，已启用: 3)");
  form->btnDeselectAll.Click();
  EXPECT_EQ(form->Caption(), "搜索引擎列表来自 - 美国 (总计: 3，已启用: 0)");
  form->ListView_Engines.UserToggleCheck(2);
  EXPECT_EQ(form->Caption(), "搜索引擎列表来自 - 美国 (总计: 3，已启用: 1)");
  EXPECT_FALSE(form->Modified());
  EXPECT_TRUE(form->Engines()[2].Enabled);
}

TEST_F(SearchEnginesFormTest, OkSavesTheListInItsOrderIntoTheCountryFileAndEngineList) {
  bool saved = false;
  form->EnginesSaved.Connect([&] { saved = true; });
  Open();
  // Row 0 is Alpha after the sort; its flag goes from 0 to 1, which is the one value that differs
  // from the file on disk.
  form->ListView_Engines.UserToggleCheck(0);
  form->btnOK.Click();
  // The sorted order replaces the file's former order, and the name with a blank is quoted again.
  // Both files receive the same bytes.
  const std::string expected =
      "Alpha,http://a.test/?q={SEARCH_KEYWORD},1\r\n"
      "\"Mid Engine\",http://m.test/?q={SEARCH_KEYWORD},1\r\n"
      "Zeta,http://z.test/?q={SEARCH_KEYWORD},1\r\n";
  EXPECT_EQ(Read("engine/usa.txt"), expected);
  EXPECT_EQ(Read("EngineList.txt"), expected);
  EXPECT_EQ(form->GetModalResult(), ui::ModalResult::OK);
  EXPECT_TRUE(saved);
}

TEST_F(SearchEnginesFormTest, CancelWritesNothingUnlessAnEngineWasAddedOrDeleted) {
  Open();
  form->ListView_Engines.UserToggleCheck(0);
  form->btnCancel.Click();
  EXPECT_FALSE(fs::exists(temp.Path / "EngineList.txt"));

  Open();
  Add("Added", "http://added.test/?q={SEARCH_KEYWORD}");
  // Closing without OK still saves when the Modified flag is set, and a successful save clears the
  // flag.
  EXPECT_TRUE(form->Close());
  EXPECT_NE(Read("engine/usa.txt").find("Added,http://added.test/"), std::string::npos);
  EXPECT_FALSE(form->Modified());
}

TEST_F(SearchEnginesFormTest, AddingThenChoosingAnotherCountryDropsTheAddition) {
  Open();
  Add("Added", "http://added.test/?q={SEARCH_KEYWORD}");
  form->SelectCountry(9);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baidu"}));
  EXPECT_TRUE(form->Modified());
  form->btnCancel.Click();
  // Closing with the flag still set writes the new country's rows back.
  const std::string baidu = "Baidu,http://www.baidu.test/s?wd={SEARCH_KEYWORD},1\r\n";
  EXPECT_EQ(Read("engine/中国.txt"), baidu);
  EXPECT_EQ(Read("EngineList.txt"), baidu);
  EXPECT_EQ(Read("engine/usa.txt").find("Added"), std::string::npos);
}

TEST_F(SearchEnginesFormTest, AWriteThatFailsIsToldAndKeepsTheDialogOpen) {
  Open();
  // A plain file in the folder's place makes every path below it impossible to open. This fails
  // even for a privileged user, whom removed write permissions might not stop.
  fs::remove_all(temp.Path / "engine");
  std::ofstream(temp.Path / "engine") << "a file where the folder was";
  form->btnOK.Click();
  ASSERT_FALSE(services.Messages.empty());
  EXPECT_EQ(services.Messages.back().Kind, ui::MsgKind::Error);
  EXPECT_EQ(form->GetModalResult(), ui::ModalResult::None);
}

// The new-extraction dialog opens the engine dialog, takes its country from it (and gives it
// the stored one), and names the country in the engine button's hint.
TEST_F(SearchEnginesFormTest, TheNewExtractionDialogChoosesTheCountryThroughIt) {
  state::CrawlState state;
  TNewSessionForm session(services, state, "/data/");
  EXPECT_FALSE(session.btnSelectSearchEngines.Enabled());
  // The session holds on to this very form, as the last check shows, so the form must outlive it.
  // It does: the session is local to the test and the form belongs to the fixture.
  session.SetSearchEngines(*form);
  EXPECT_TRUE(session.btnSelectSearchEngines.Enabled());
  session.btnSelectSearchEngines.Click();
  EXPECT_EQ(services.Modals, std::vector<std::string>{"SearchEnginesForm"});

  // The stored index must be there before DoShow, which reads it and passes it to the engine
  // dialog. That in turn loads the country's file, so Baidu appears without the engine dialog
  // being shown.
  base::RegWriteInteger(services.Settings(), base::SettingsKey, "SearchCountryIndex", true, 9);
  session.DoShow();
  EXPECT_EQ(form->CountryIndex(), 9);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Baidu"}));
  EXPECT_EQ(session.btnSelectSearchEngines.Hint(), "选定国家: 中国");
  form->btnOK.Click();
  // The hint is worded differently after OK than after showing, so its change also proves that
  // saving in the engine dialog reaches the session.
  EXPECT_EQ(session.btnSelectSearchEngines.Hint(), "选定的国家: 中国");
  EXPECT_EQ(session.SearchEngines(), form.get());
}

}  // namespace
}  // namespace quarvel::settings
