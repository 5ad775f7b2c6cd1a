/*
 * Passes the program folder and the user's folder, in that order, to the base functions that pick
 * the path.
 */
#include "ui/services.h"

#include "base/program_files.h"

namespace quarvel::ui {

std::string Services::ProgramFileToRead(const std::string& name) {
  return base::ProgramFileToRead({ProgramFolder(), UserProgramFolder()}, name);
}

std::string Services::ProgramFileToWrite(const std::string& name) {
  return base::ProgramFileToWrite({ProgramFolder(), UserProgramFolder()}, name);
}

}  // namespace quarvel::ui
