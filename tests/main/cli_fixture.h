#pragma once
// quarvel-cli run as a user runs it from a shell: one command with its arguments, standard
// output and standard error caught in files of a fresh folder per test.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarvel::testing {

namespace fs = std::filesystem;

struct TResult {
  int Status = -1;
  std::string Out, Err;
};

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (const char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class CliTest : public ::testing::Test {
 protected:
  // The quarvel-cli command the tests of the fixture run ("analyse", "filter").
  explicit CliTest(std::string command) : command_(std::move(command)) {}

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        fs::temp_directory_path() / ("quarvel-cli-" + command_ + "-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  TResult Run(const std::vector<std::string>& args) {
    std::string command = Quoted(QUARVEL_CLI) + " " + command_;
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command +=
        " >" + Quoted((folder_ / "out").string()) + " 2>" + Quoted((folder_ / "err").string());
    TResult result;
    const int raw = std::system(command.c_str());
    result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.Out = ReadAll(folder_ / "out");
    result.Err = ReadAll(folder_ / "err");
    return result;
  }

  std::string command_;
  fs::path folder_;
};

}  // namespace quarvel::testing
