#pragma once
// The default run folder the dialog proposes for each source, under the data root (which ends
// in "/"). Characters a file name cannot hold become "_"; only characters from the blank to
// code 127 are touched. A name "." or ".." has its dots made "_" too, so that the folder
// never is the root itself or lies outside it.

#include <string>

namespace quarvel::settings {

// After the start address: "http://" and "www." removed, "/" made "_", cut to 55 characters,
// no trailing "-" or "_".
std::string SiteFolderName(const std::string& rootDataFolder, const std::string& address);
// After the first keyword (the root itself when there is none).
std::string KeywordFolderName(const std::string& rootDataFolder, const std::string& firstKeyword);
// After the moment a URL file was chosen, as date-time text.
std::string FileFolderName(const std::string& rootDataFolder, const std::string& dateTimeText);

}  // namespace quarvel::settings
