// Writes the input to a file and reads it back line by line with small, input-chosen block
// sizes, so that every refill path is reached. The lines must be exactly the runs of bytes of
// code 32 or more, in order (converted from GB18030 when the input picks that file code page);
// then the same lines are written and read back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/file_utils.h"
#include "base/string_file_stream.h"

using namespace quarvel::analysis;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> ExpectedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) {
      if (!current.empty()) lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

std::vector<std::string> ReadAll(const std::string& path, int chunk) {
  base::TStringFileStream stream(path, base::TFileMode::OpenRead);
  stream.ReadChunk = chunk;
  std::vector<std::string> lines;
  std::int64_t lastPosition = 0;
  while (!stream.Eof()) {
    std::string line;
    stream.ReadLine(line);
    Require(stream.Position() >= lastPosition && stream.Position() <= stream.FileSize());
    Require(stream.PercentDone() >= 0 && stream.PercentDone() <= 100);
    lastPosition = stream.Position();
    if (line.empty()) {
      Require(stream.Eof());
      break;
    }
    lines.push_back(line);
    Require(lines.size() <= static_cast<std::size_t>(stream.FileSize()));
  }
  std::string after;
  stream.ReadLine(after);
  Require(after.empty() && stream.PercentDone() == 100);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const std::string path = "/tmp/quarvel-fuzz-stream-" + std::to_string(::getpid());
  const int chunk = size ? bytes[0] % 17 + 1 : 1;
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr);
    Require(std::fwrite(text.data(), 1, text.size(), file) == text.size());
    std::fclose(file);
  }
  const bool gb18030 = size > 1 && (bytes[1] & 1);
  base::SetFileCodePage(gb18030 ? "GB18030" : "UTF-8");
  std::vector<std::string> expected = ExpectedLines(text);
  if (gb18030) {
    base::TCodePageConverter fromFile("GB18030", "UTF-8");
    for (auto& line : expected) line = fromFile.Convert(line);
  }
  Require(ReadAll(path, chunk) == expected);

  {
    base::TStringFileStream out(path, base::TFileMode::Create);
    out.FlushLimit = chunk * 3;
    for (const auto& line : expected) out.WriteLine(line);
    out.Flush();
  }
  Require(ReadAll(path, chunk) == expected);
  ::unlink(path.c_str());
  return 0;
}
