// A reopened run goes on with the addresses its run folder's "EMail.txt" already holds: they
// stand in the site's batch as written ones, so that none of them is written again when the
// site finds it once more, and the e-mail list shows them, so that its count is the whole run's.

#include "base/file_utils.h"
#include "crawl/count_text.h"
#include "crawl/crawl_engine.h"

namespace quarvel::crawl {

void TCrawlEngine::TakeWrittenAddresses() {
  state::TDownloadSession& s = state_.DownloadSession;
  if (!state_.Settings->ExtractEmail) return;
  std::vector<output::TWrittenAddress> written;
  try {
    written = output::ReadEmailFile(s.SaveInFolder + output::EmailFileName);
  } catch (const base::EFileError& error) {
    AddLogLine(error.what());
    return;
  }
  const bool withSources = state_.Settings->SaveDataInCSV;
  state::TSitePending& pending = Pending();
  for (const output::TWrittenAddress& row : written) {
    if (pending.PendingEmails.AddUnique(row.Address) && withSources) {
      pending.PendingEmailSources.Add(row.Page.empty() ? SiteMainURL() : row.Page);
    }
    state_.EmailCount += 1;
    if (DisplayDataInListPanel && state_.EmailCount <= EmailDisplayLimit) {
      events_.AddressListed.Emit(TAddressRow{row.Address, row.Page, {}});
    }
  }
  pending.PendingEmailsWritten = pending.PendingEmails.Count();
  Show(TShownValue::EmailFound, CountText(state_.EmailCount));
}

}  // namespace quarvel::crawl
