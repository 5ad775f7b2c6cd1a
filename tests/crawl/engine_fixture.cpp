#include "engine_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/run_requests.h"
#include "ui/component_value.h"

namespace quarvel::crawl::testing {

ui::ModalResult TEngineServices::ShowModal(ui::Form& form) {
  form.DoShow();
  for (const auto& [name, value] : Dialog) {
    EXPECT_EQ(ui::SetComponentValue(form, name, value), "") << name;
  }
  if (CancelDialog) return ui::ModalResult::Cancel;
  static_cast<settings::TNewSessionForm&>(form).btnOK.Click();
  for (const auto& [name, value] : AfterConfirm) {
    EXPECT_EQ(ui::SetComponentValue(form, name, value), "") << name;
  }
  return form.GetModalResult();
}

void TEngineServices::Post(std::function<void()> task) {
  if (!EventLoop) {
    task();
    return;
  }
  posted_.push_back(std::move(task));
}

bool TEngineServices::RunOneEvent() {
  std::function<void()> task;
  if (!posted_.empty()) {
    task = std::move(posted_.front());
    posted_.pop_front();
  } else if (!NextEvent) {
    return false;
  }
  ++Depth;
  MaxDepth = std::max(MaxDepth, Depth);
  const bool ran = task ? (task(), true) : NextEvent();
  --Depth;
  return ran;
}

void TEngineServices::RunLoop(std::size_t limit) {
  for (std::size_t i = 0; i < limit && RunOneEvent(); ++i) {
  }
}

EngineTest::EngineTest()
    : form(services, state, (temp.Path() / "data").string() + "/"),
      engine(services, state, clients, http) {
  services.Program = temp.Path().string() + "/";
  services.NextEvent = [this] { return http.DeliverOne(); };
  state.PageExtensions = ".html.htm.shtml.shtm.phtml.stm.cgi.idc.asp.php.php3.chm";
  state.ImageExtensions = ".bmp.gif.jpg.jpeg.jpe.emf.wmf.ico.png";
  TRunEvents& e = engine.Events();
  // The engine's messages reach the user as the window's message boxes.
  app::ShowRunNotices(e, services);
  e.LogLine.Connect([this](const std::string& line) { log.push_back(line); });
  e.LogCleared.Connect([this] { log.clear(); });
  e.EmailLogLine.Connect([this](const std::string& line) { emailLog.push_back(line); });
  e.AddressListed.Connect([this](const TAddressRow& row) { rows.push_back(row); });
  e.RunEnded.Connect([this](TRunEndReason reason) { ended.push_back(reason); });
}

EngineTest::~EngineTest() {
  if (engine.RunInProgress()) {
    engine.StopRun();
    services.RunLoop();
    http.RunUntilIdle();
  }
}

// A file that does not exist reads as an empty text, so tests can ask before the first write.
// Binary mode keeps the CR LF pairs as written.
std::string EngineTest::EmailFile() const {
  std::ifstream in(Folder() + "EMail.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void EngineTest::StartSite(const std::string& url, const TValues& more) {
  TValues values{{"optWebSiteOrDirs", "1"},          {"cboMainUrl", url},
                 {"cboSaveFolder", Folder()},         {"chkDomainCheck", "0"},
                 {"optSaveEMailsLineByLine", "1"},    {"txtMaximumThreads", "1"}};
  // Values are set in order, so a further value for a component named above replaces the default.
  values.insert(values.end(), more.begin(), more.end());
  Start(values);
}

void EngineTest::Start(const TValues& values) {
  // The scripted sites live under ".test", which no one can register: their addresses would be
  // refused as junk.
  services.Dialog = {{"chkRefuseJunkAddresses", "0"}};
  services.Dialog.insert(services.Dialog.end(), values.begin(), values.end());
  app::NewRun(engine, services, form);
  // A URL file is read in steps posted to the loop: the run starts once they have run.
  while (engine.StartPending() && services.RunOneEvent()) {
  }
}

bool EngineTest::OpenSession(const std::string& logFile) {
  return app::ReopenRun(engine, services, state, form, logFile);
}

void EngineTest::Page(const std::string& path, const std::string& body) {
  http.Serve(Url(path), "<html><head><title>T</title></head><body>" + body + "</body></html>");
}

void EngineTest::LinkedPages(int pages) {
  std::string links;
  for (int i = 1; i <= pages; ++i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    links += "<a href=\"" + name + "\">x</a>";
    Page(name, PageAddress(i));
  }
  Page("", links);
}

std::vector<std::string> EngineTest::RequestedSince(std::size_t from) const {
  // The list of requests grows over all runs of a test; from must not exceed its present size.
  return {http.Requested().begin() + static_cast<long>(from), http.Requested().end()};
}

}  // namespace quarvel::crawl::testing
