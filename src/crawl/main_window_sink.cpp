/*
 * Turns each report of the page analysis and the data-file writer into a direct call on the
 * window's controls or the UI services. The sink holds no counts or rows of its own: numbers come
 * from the shared crawl state, switches from the menu items, both read at the moment of the call.
 */
#include "crawl/main_window_sink.h"

#include "crawl/count_text.h"
#include "crawl/url_log.h"

namespace quarvel::crawl {

// Everything but stopSiteNow is held by reference and must outlive the sink; stopSiteNow must hold
// a callable, since StopSiteNow calls it untested.
TMainWindowSink::TMainWindowSink(ui::Services& services, const state::CrawlState& state,
                                 const TCrawlView& view, const TMainWindowSteps& steps,
                                 std::function<void()> stopSiteNow)
    : services_(services),
      state_(state),
      view_(view),
      steps_(steps),
      stopSiteNow_(std::move(stopSiteNow)) {}

// The caller names only the counter, so it must update the state first or the old number is shown.
void TMainWindowSink::ShowCounter(analysis::TShownCounter counter) {
  switch (counter) {
    case analysis::TShownCounter::QueuedCount:
      view_.txtUrlQueued.SetText(CountText(state_.DownloadSession.QueuedCount));
      break;
    case analysis::TShownCounter::ExternalUrlCount:
      view_.txtURLFound.SetText(CountText(state_.ExternalUrlCount));
      break;
    case analysis::TShownCounter::SavedUrlCount:
      view_.txtURLFound_LastBox.SetText(CountText(state_.SavedUrlCount));
      break;
    case analysis::TShownCounter::EmailCount:
      view_.txtEmailFound.SetText(CountText(state_.EmailCount));
      break;
  }
}

// No limit is applied to Memo2 here; counting and clearing are left to the caller.
std::size_t TMainWindowSink::Memo2LineCount() { return view_.Memo2.Lines().size(); }
void TMainWindowSink::ClearMemo2() { view_.Memo2.Clear(); }
void TMainWindowSink::AddMemo2Line(const std::string& line) { view_.Memo2.Add(line); }

void TMainWindowSink::AddEmailRow(const std::string& address, const std::string& pageUrl,
                                  const std::string& title) {
  view_.ListView_Email.Add(address, {pageUrl, title});
  // This step may be unset; it runs after the row is in the list, so a label counting rows
  // includes it.
  if (steps_.UpdateCountLabel) steps_.UpdateCountLabel();
}

bool TMainWindowSink::DisplayDataInListPanel() { return view_.DisplayDatainListPanel1.Checked(); }
bool TMainWindowSink::AutoSaveData() { return view_.AutoSaveData1.Checked(); }

void TMainWindowSink::ShowWarning(const std::string& caption, const std::string& text) {
  // The services' message boxes carry the kind, not a caption: the warning kind is the
  // exclamation box this caption ("警告!") stands for.
  (void)caption;
  services_.MessageBox(text, ui::MsgKind::Warning, ui::MsgButtons::OK);
}

void TMainWindowSink::StopSiteNow() { stopSiteNow_(); }
void TMainWindowSink::PushWaitCursor() { services_.PushWaitCursor(); }
void TMainWindowSink::PopWaitCursor() { services_.PopWaitCursor(); }
// Other handlers may run inside this call, so run state read before it may have changed
// afterwards.
void TMainWindowSink::ProcessMessages() { services_.ProcessMessages(); }
std::uint32_t TMainWindowSink::TickCount() { return services_.TickCount(); }
void TMainWindowSink::AddUrlLogLine(const std::string& line) { AddUrlLog(view_.Memo1, line); }

}  // namespace quarvel::crawl
