/*
 * Cuts a file into lines and a line into fields, from which RowOfFields picks the address first,
 * the URL second and the title from what is left.
 */
#include "filter/list_file.h"

#include "base/comma_text.h"
#include "base/string_file_stream.h"
#include "base/text_utils.h"

namespace quarvel::filter {
namespace {

bool LooksLikeUrl(std::string_view field) {
  // The "://" may stand anywhere in the field, but "www" and "ftp" count only at its start.
  return field.find("://") != std::string_view::npos || base::StartsWithText(field, "www") ||
         base::StartsWithText(field, "ftp");
}

// The index of the last field that passes, other than `except`; npos when none does.
template <typename Test>
std::size_t LastField(const std::vector<std::string>& fields, std::size_t except, Test test) {
  for (std::size_t i = fields.size(); i-- > 0;) {
    if (i != except && test(fields[i])) return i;
  }
  return std::string::npos;
}

}  // namespace

std::optional<TListRow> RowOfFields(const std::vector<std::string>& fields) {
  const std::size_t address = LastField(fields, std::string::npos, [](const std::string& field) {
    return field.find('@') != std::string::npos;
  });
  if (address == std::string::npos) return std::nullopt;
  const std::size_t url = LastField(fields, address, LooksLikeUrl);
  TListRow row{fields[address], url == std::string::npos ? std::string() : fields[url], {}};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != address && i != url) row.Title = base::JoinNonEmpty(row.Title, fields[i], ";");
  }
  return row;
}

void ReadListFile(const std::string& fileName,
                  const std::function<void(std::optional<TListRow> row, int percentDone)>& onLine) {
  base::TStringFileStream file(fileName, base::TFileMode::OpenRead);
  std::string line;
  // An empty line ends the loop, so the first read has to come before the first test.
  for (file.ReadLine(line); !line.empty(); file.ReadLine(line)) {
    onLine(RowOfFields(base::CommaTextFields(line)), file.PercentDone());
  }
}

}  // namespace quarvel::filter
