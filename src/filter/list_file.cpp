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

// Adds a field to the title in place, so that a long row costs its length and not its length
// times its fields: a blank field is left out, the first other one is taken without its
// surrounding blanks, every later one follows a ";" as it stands. The title is therefore empty
// or begins with a non-blank.
void AddToTitle(std::string& title, std::string_view field) {
  const std::string_view trimmed = base::TrimView(field);
  if (trimmed.empty()) return;
  if (title.empty()) {
    title = trimmed;
    return;
  }
  title += ';';
  title += field;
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
    if (i != address && i != url) AddToTitle(row.Title, fields[i]);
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
