#pragma once
// The program's own files ("DomainList.txt", "engine/....txt", "help/index.htm"). Those that come
// with the program lie in its folder. An installed program's folder is read-only: what the
// program writes there goes to a folder of the user's instead, and the user's copy of a file is
// read in preference from then on.

#include <string>

namespace quarvel::base {

struct ProgramFolders {
  // The folder the program's files come in, ending in "/".
  std::string Program;
  // The user's folder of program files, ending in "/"; empty when the program writes into its
  // own folder (as it does when it runs from its build folder).
  std::string User;
};

// The file to read for the program file name (a path relative to the program's folder): the
// user's copy when it exists, else the program's own.
std::string ProgramFileToRead(const ProgramFolders& folders, const std::string& name);
// The file to write for name: the user's copy, whose folders are made here (EFileError when they
// cannot be), or the program's own file when there is no user folder.
std::string ProgramFileToWrite(const ProgramFolders& folders, const std::string& name);

}  // namespace quarvel::base
