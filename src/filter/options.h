#pragma once
// TOptions: the rules of the e-mail filter tool and the folders and column widths it keeps,
// stored between program runs in "EmailFilter.txt" in the textual component format.

#include <string>
#include <vector>

#include "filter/component_text.h"

namespace quarvel::filter {

// The program file the tool keeps its options in (read and written through
// Services::ProgramFileToRead and ProgramFileToWrite).
inline constexpr const char* EmailFilterFileName = "EmailFilter.txt";

class TOptions : public TStreamableComponent {
 public:
  // Stored in this order.
  bool NoDuplicateDomains = false;
  bool NoDuplicateURLDomains = false;
  bool ExceptMailServices = false;
  bool MatchEmailAndDomain = false;
  bool Preference = false;
  bool RemoveDomains = false;
  bool IncludeWords = false;
  bool TitleIncludeWords = false;
  bool RemoveWords = false;
  bool RemoveDuplicates = true;
  std::vector<std::string> MailServicesList;
  std::vector<std::string> PreferencesList;
  std::vector<std::string> RemoveDomainsList;
  std::vector<std::string> RemoveWordsList;
  std::vector<std::string> IncludeWordsList;
  // With a trailing "/".
  std::string LastLoadFolder;
  std::string LastSaveFolder;
  std::vector<std::string> TitleIncludeWordsList;
  // "name=width" entries, the name being a list's name, "_" and a column caption.
  std::vector<std::string> ListColumnSizes;
  // The property every component has; never set by the tool.
  std::int32_t Tag = 0;

  // Reads the file into the options when it exists: properties in the file overwrite, absent
  // ones keep their values. A file that cannot be read, or the rest of the file after a
  // property that does not read, changes nothing more.
  void LoadOptions(const std::string& fileName);
  // The same for a file that must read whole: throws base::EFileError when it cannot be read
  // and EComponentTextError at the first fault of its text (the properties before it are set).
  void ReadOptions(const std::string& fileName);
  // Writes the options, replacing the file. Throws base::EFileError.
  void SaveOptions(const std::string& fileName) const;

  // The value of a ListColumnSizes entry, or empty when there is none.
  std::string ColumnSize(const std::string& name) const;
  void SetColumnSize(const std::string& name, const std::string& value);

  std::string ClassName() const override { return "TOptions"; }
  std::vector<TPublishedProperty> PublishedProperties() const override;
  bool SetPublishedProperty(const TPublishedProperty& property) override;
};

}  // namespace quarvel::filter
