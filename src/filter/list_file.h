#pragma once
// The list files the filter tool loads and saves: one row a line, its fields separated by
// commas. A saved row is address, URL, title (and the reason, for skipped rows); a loaded
// line may hold its fields in any order, and the tool tells them apart by their look.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::filter {

struct TListRow {
  std::string Address;
  std::string URL;
  std::string Title;
  bool operator==(const TListRow&) const = default;
};

// A loaded line's row: the address is the last field holding "@"; the URL the last other
// field holding "://" or beginning with "www" or "ftp"; the other fields, in order, make the
// title, joined by ";" (blank fields left out). Nothing when no field holds "@".
std::optional<TListRow> RowOfFields(const std::vector<std::string>& fields);

// Reads a list file line by line (lines as the text line stream gives them): onLine gets each
// line's row (nothing for a line without an address) and the percentage of the file read so
// far. Throws base::EFileError.
void ReadListFile(const std::string& fileName,
                  const std::function<void(std::optional<TListRow> row, int percentDone)>& onLine);

}  // namespace quarvel::filter
