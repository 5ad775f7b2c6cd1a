#include "filter/list_file.h"

#include "base/string_file_stream.h"
#include "base/text_utils.h"

namespace quarvel::filter {
namespace {

bool IsBlank(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

bool NeedsQuotes(std::string_view field) {
  for (const char c : field) {
    if (static_cast<unsigned char>(c) <= 32 || c == '"' || c == ',') return true;
  }
  return false;
}

bool LooksLikeUrl(std::string_view field) {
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

std::vector<std::string> SplitFields(std::string_view line) {
  // A NUL ends the line: it is neither a blank to skip nor a character a field holds.
  line = line.substr(0, line.find('\0'));
  std::vector<std::string> fields;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < line.size() && IsBlank(line[at])) ++at;
  };
  skipBlanks();
  while (at < line.size()) {
    std::string field;
    if (line[at] == '"') {
      // An unclosed quote takes the rest of the line.
      for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
          field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      const std::size_t start = at;
      while (at < line.size() && static_cast<unsigned char>(line[at]) > 32 && line[at] != ',') ++at;
      field.assign(line.substr(start, at - start));
    }
    fields.push_back(std::move(field));
    skipBlanks();
    if (at < line.size() && line[at] == ',') {
      if (at + 1 == line.size()) fields.emplace_back();
      ++at;
      skipBlanks();
    }
  }
  return fields;
}

std::string FieldLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += NeedsQuotes(fields[i]) ? base::DoubleQuoted(fields[i]) : fields[i];
  }
  return line;
}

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
  for (file.ReadLine(line); !line.empty(); file.ReadLine(line)) {
    onLine(RowOfFields(SplitFields(line)), file.PercentDone());
  }
}

}  // namespace quarvel::filter
