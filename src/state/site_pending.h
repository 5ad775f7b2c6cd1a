#pragma once
// What one site found and has not yet put in the data files for good: its pending addresses
// (with their pages in the two-column form) and URLs, and how much of each the periodic writes
// have already put in its file.

#include <cstddef>

#include "state/url_list.h"

namespace quarvel::state {

struct TSitePending {
  UrlList PendingEmails;
  UrlList PendingEmailSources;
  UrlList PendingURLs;
  // How many entries of each pending list the periodic writes have put in its file already: a
  // batch collects (and de-duplicates) a whole site, and reaches the disk a part at a time.
  std::size_t PendingEmailsWritten = 0;
  std::size_t PendingURLsWritten = 0;

  std::size_t UnwrittenAddresses() const { return PendingEmails.Count() - PendingEmailsWritten; }
  std::size_t UnwrittenUrls() const { return PendingURLs.Count() - PendingURLsWritten; }
};

}  // namespace quarvel::state
