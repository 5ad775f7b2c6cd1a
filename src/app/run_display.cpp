/*
 * Connects the engine's events to the main window's controls and, the other way, the window's two
 * menu checks to the engine's flags. The constructor makes all the connections and stores for each
 * a function that undoes it; the destructor runs these. Between the two, the engine's signals
 * drive the window, and the private methods handle the events that need more than one call on a
 * control.
 */
#include "app/run_display.h"

#include <algorithm>

#include "app/main_form.h"

namespace quarvel::app {
namespace {

void AddKeepingHundred(ui::Memo& log, const std::string& line) {
  // The size is tested before the line is added, so a log grows to 101 lines; the next line finds
  // 101 > 100, empties the log and stands alone in it.
  if (log.Lines().size() > LogMaxLines) log.Clear();
  log.Add(line);
}

// Connects slot and returns the function that disconnects it again. That function holds the signal
// by reference, so the signal must still exist when it is called.
template <typename... Args, typename Slot>
std::function<void()> Follow(ui::Signal<Args...>& signal, Slot slot) {
  const std::size_t id = signal.Connect(std::move(slot));
  return [&signal, id] { signal.Disconnect(id); };
}

}  // namespace

TRunDisplay::TRunDisplay(TMainForm& main, crawl::TCrawlEngine& engine)
    : main_(main), engine_(engine) {
  crawl::TRunEvents& e = engine.Events();
  TMainForm& m = main;
  disconnect_ = {
      Follow(e.PhaseChanged, [&m](crawl::TRunPhase phase) { m.RunPhaseChanged(phase); }),
      Follow(e.SiteProgressChanged, [&m](bool inProgress) { m.SiteProgressChanged(inProgress); }),
      Follow(e.ValueShown,
             [this](crawl::TShownValue value, const std::string& text) { ShowValue(value, text); }),
      Follow(e.LogLine, [&m](const std::string& line) { AddKeepingHundred(m.Memo1, line); }),
      Follow(e.LogCleared, [&m] { m.Memo1.Clear(); }),
      Follow(e.EmailLogLine, [&m](const std::string& line) { AddKeepingHundred(m.Memo2, line); }),
      Follow(e.EmailLogCleared, [&m] { m.Memo2.Clear(); }),
      Follow(e.AddressListed,
             [&m](const crawl::TAddressRow& row) {
               m.ListView_Email.Add(row.Address, {row.PageUrl, row.Title});
               m.UpdateCountLabel();
             }),
      Follow(e.SiteFailed,
             [&m](const std::string& site) {
               // A site that fails several times in a run is listed once.
               const auto& items = m.ListBox_InactiveSites.Items();
               if (std::find(items.begin(), items.end(), site) == items.end()) {
                 m.ListBox_InactiveSites.Add(site);
               }
             }),
      Follow(e.LoadingShown, [this](const crawl::TLoadingStrip& strip) { ShowLoading(strip); }),
      Follow(e.RunStarting,
             [&m] {
               // The list of failed sites starts empty with each run; the results have an event of
               // their own, ResultsCleared.
               m.PageControl1.SetActivePage(&m.TabSheet_Email);
               m.ListBox_InactiveSites.Clear();
             }),
      Follow(e.ResultsCleared, [&m] { m.ClearResults(); }),
      Follow(e.RunEnded, [&m](crawl::TRunEndReason reason) { m.RunEnded(reason); }),
      Follow(main.DisplayDatainListPanel1.Changed, [this] { FollowMenuChecks(); }),
      Follow(main.AutoSaveData1.Changed, [this] { FollowMenuChecks(); }),
  };
  // Changed reports later clicks, so the engine gets the state the menu has now from this first
  // call.
  FollowMenuChecks();
}

TRunDisplay::~TRunDisplay() {
  // Both the engine and the window must still be alive here, as the stored functions reach into
  // their signals.
  for (const auto& disconnect : disconnect_) disconnect();
}

void TRunDisplay::ShowValue(crawl::TShownValue value, const std::string& text) {
  using V = crawl::TShownValue;
  ui::Edit* edit = nullptr;
  switch (value) {
    case V::UrlQueued: edit = &main_.txtUrlQueued; break;
    case V::UrlProcessed: edit = &main_.txtURLProcessed; break;
    case V::ThreadRunning: edit = &main_.txtThreadRunning; break;
    case V::TransferSpeed: edit = &main_.txtTransferSpeed; break;
    case V::TrafficReceived: edit = &main_.txtTrafficReceived; break;
    case V::SitesWaiting: edit = &main_.txtURLFound; break;
    case V::UrlsSaved: edit = &main_.txtURLFound_LastBox; break;
    case V::TotalPageRead: edit = &main_.txtTotalPageRead; break;
    case V::EmailFound: edit = &main_.txtEmailFound; break;
    case V::CurrentSite: edit = &main_.txtCurrentSite; break;
  }
  edit->SetText(text);
}

void TRunDisplay::ShowLoading(const crawl::TLoadingStrip& strip) {
  main_.lblStatus.SetCaption(strip.Caption);
  main_.lblStatus.SetVisible(strip.Visible);
  // The range is set before the position, so that the position is applied to the new size. A strip
  // being hidden leaves the old range in place.
  if (strip.Visible) main_.ProgressBar1.SetRange(0, strip.Size);
  main_.ProgressBar1.SetPosition(strip.Position);
  main_.ProgressBar1.SetVisible(strip.Visible);
  main_.btnStopLoadingURLs.SetVisible(strip.Visible);
}

// The menu's check marks say whether found addresses go to the list and whether the data files
// are written as the run goes.
void TRunDisplay::FollowMenuChecks() {
  // The engine holds copies of the two check marks, so each change has to be carried over here.
  engine_.DisplayDataInListPanel = main_.DisplayDatainListPanel1.Checked();
  engine_.AutoSaveData = main_.AutoSaveData1.Checked();
}

}  // namespace quarvel::app
