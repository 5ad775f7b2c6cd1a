#pragma once
// Runs a Python script of Debian's interpreter (where python3-xlrd and python3-openpyxl are
// installed) on a file and returns what it printed; the real readers of the saved files.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace quarvel::testing {

inline constexpr const char* DebianPython = "/usr/bin/python3";

// Single quotes for the shell.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Writes the script beside the file and runs it with the file as its argument. Standard error
// goes to the test's output; an exit status other than 0 fails the test.
inline std::string RunPython(const std::string& script, const std::string& file) {
  const std::string scriptFile = file + ".py";
  std::ofstream(scriptFile) << script;
  const std::string command = std::string(DebianPython) + " " + ShellQuoted(scriptFile) + " " +
                              ShellQuoted(file);
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  std::array<char, 4096> block{};
  while (const std::size_t n = std::fread(block.data(), 1, block.size(), pipe)) out.append(block.data(), n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

}  // namespace quarvel::testing
