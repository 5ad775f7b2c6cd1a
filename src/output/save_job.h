#pragma once
// One save of a result list, as the writers of the text, HTML and Excel forms take it: the rows
// and ticked columns captured when the save starts (so that nothing the window does meanwhile
// changes what is written), and a call after each written row for the progress bar.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ui/lists.h"

namespace quarvel::output {

// Source indexes: the main window's tab indexes.
enum TSaveSource { MetaTagSource, EmailSource, FaxSource, TelSource, MergedListSource,
                   InactiveSitesSource };

struct TSaveJob {
  int Source = 1;                     // the source list's index (TSaveSource)
  std::vector<std::size_t> Columns;   // the ticked columns, in order
  std::vector<std::string> Captions;  // the captions of the ticked columns, in the same order
  std::vector<ui::ListItem> Rows;     // the rows to save, in list order
  std::function<void()> RowWritten;   // may be empty
};

}  // namespace quarvel::output
