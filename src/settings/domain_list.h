#pragma once
// The valid root-domain suffixes: the file "DomainList.txt" beside the program and the built-in
// default list that the dialog's load-default button puts back.

#include <string>
#include <vector>

namespace quarvel::settings {

inline constexpr const char* DomainListFileName = "DomainList.txt";

// 255 suffixes with their leading dot (".com").
const std::vector<std::string>& DefaultDomainList();
// programFolder ends in "/".
std::string DomainListPath(const std::string& programFolder);

}  // namespace quarvel::settings
