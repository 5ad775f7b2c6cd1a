#pragma once
// The data files written while a run goes on: "EMail.txt" and "URL.txt" in the run folder,
// fed from the pending lists of a site in batches. Text is written in the program's
// file code page with CR LF line ends.
//
// Entry points for the engine:
//   RotateDataFiles(state, sink)        once per run start, after the run folder exists
//   SavePendingList(state, pending, mainUrl, SaveInFolder + EmailFileName, EmailsKind, sink)
//                                                 a site's e-mail batch (PendingEmails)
//   SavePendingList(state, pending, mainUrl, SaveInFolder + UrlFileName, UrlsKind, sink)
//                                                 a site's URL batch (PendingURLs)
//   SavePendingPart(...the same...)               periodic writes

#include <cstdint>
#include <string>
#include <vector>

#include "output/write_result.h"
#include "state/crawl_state.h"
#include "state/site_pending.h"

namespace quarvel::output {

inline constexpr const char* EmailFileName = "EMail.txt";
inline constexpr const char* UrlFileName = "URL.txt";
inline constexpr const char* EmailsKind = "EMAILS";
inline constexpr const char* UrlsKind = "URLs";

// What the writer needs of the program around it.
class TDataFileSink {
 public:
  virtual ~TDataFileSink() = default;
  // The millisecond tick count (unsigned 32-bit) used in the set-aside and substitute names.
  virtual std::uint32_t TickCount() = 0;
  // The hourglass pointer; calls nest.
  virtual void PushWaitCursor() = 0;
  virtual void PopWaitCursor() = 0;
  // One line in the main window's URL log.
  virtual void AddUrlLogLine(const std::string& line) = 0;
};

// Moves the previous run's "EMail.txt" (when the run extracts e-mails) and "URL.txt" (when it
// keeps the URL list) aside as "EMail_old_<tick>.txt" / "URL_old_<tick>.txt". A failed rename
// is ignored: the new run then appends to the old file.
void RotateDataFiles(const state::CrawlState& state, TDataFileSink& sink);

// Appends the part of one pending list of a site (PendingEmails for the e-mail kind, PendingURLs
// for the URL kind) that is not in its file yet (entries from its written count on), as the end
// of a batch: the batch's closing empty line follows in the line forms, then the list is emptied
// (with PendingEmailSources for the e-mail kind) and its written count goes back to 0. Addresses
// without pages of their own have the site's mainUrl as their page in the two-column form.
// When the file exists but cannot be opened for reading and writing, the batch goes to
// "<kind>_<tick>.txt" (or "<kind>_<tick><tick><tick>.txt" when that exists too) for this write
// only. At the end of a pass (no download running) the URL log gets
// "|------保存到一个文件 <kind> -------|".
//
// Every write reaches the disk itself (fsync) before the list is emptied. A batch that cannot
// be written is not lost: the list (and its sources) stays pending and goes out with the next
// write, whatever was appended of it is cut off again, and the URL log gets one line naming the
// file and the reason. A caller that empties the per-site lists after the end-of-site writes
// must leave a list whose write failed alone.
TWriteResult SavePendingList(const state::CrawlState& state, state::TSitePending& pending,
                             const std::string& mainUrl, const std::string& fileName,
                             const std::string& kind, TDataFileSink& sink);

// The periodic write of a run in progress: the unwritten part of the list goes to its file
// (the same lines the end of the batch would write, without its closing empty line) and its
// written count moves to the list's end. The list itself stays, so that a batch still collects and
// de-duplicates a whole site, and the file reads as if the batch had been written at once.
TWriteResult SavePendingPart(const state::CrawlState& state, state::TSitePending& pending,
                             const std::string& mainUrl, const std::string& fileName,
                             const std::string& kind, TDataFileSink& sink);

// One address of a run's "EMail.txt": with its page in the two-column form, with none in the
// line form.
struct TWrittenAddress {
  std::string Address;
  std::string Page;
};

// The addresses "EMail.txt" holds, in file order (the empty lines between batches skipped),
// whichever form each line has; nothing when there is no such file. Throws base::EFileError
// when it cannot be read.
std::vector<TWrittenAddress> ReadEmailFile(const std::string& fileName);

}  // namespace quarvel::output
