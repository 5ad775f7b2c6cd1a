#pragma once
// The valid root-domain suffixes: the program file "DomainList.txt" (Services::ProgramFileToRead)
// and the built-in default list that the dialog's load-default button puts back.

#include <string>
#include <vector>

namespace quarvel::settings {

inline constexpr const char* DomainListFileName = "DomainList.txt";

// 255 suffixes with their leading dot (".com").
const std::vector<std::string>& DefaultDomainList();

}  // namespace quarvel::settings
