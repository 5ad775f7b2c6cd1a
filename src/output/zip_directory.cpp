#include "output/zip_directory.h"

namespace quarvel::output {
namespace {

constexpr std::uint32_t EndOfDirectorySignature = 0x06054b50;
constexpr std::uint32_t DirectoryEntrySignature = 0x02014b50;
constexpr std::size_t EndOfDirectorySize = 22;
constexpr std::size_t DirectoryEntrySize = 46;

std::uint32_t GetLittleEndian(std::string_view bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  for (int i = length; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The start of the end-of-directory record, which only an archive comment may follow.
std::size_t EndOfDirectory(std::string_view bytes) {
  if (bytes.size() < EndOfDirectorySize) return std::string_view::npos;
  for (std::size_t at = bytes.size() - EndOfDirectorySize;; --at) {
    if (GetLittleEndian(bytes, at, 4) == EndOfDirectorySignature) return at;
    if (at == 0 || bytes.size() - at > EndOfDirectorySize + 0xFFFF) return std::string_view::npos;
  }
}

}  // namespace

std::map<std::string, std::uint64_t> ZipMemberSizes(std::string_view bytes) {
  std::map<std::string, std::uint64_t> sizes;
  const std::size_t end = EndOfDirectory(bytes);
  if (end == std::string_view::npos) return sizes;
  const std::uint32_t entries = GetLittleEndian(bytes, end + 10, 2);
  std::size_t at = GetLittleEndian(bytes, end + 16, 4);
  for (std::uint32_t i = 0; i < entries; ++i) {
    if (at + DirectoryEntrySize > end || GetLittleEndian(bytes, at, 4) != DirectoryEntrySignature) {
      return {};
    }
    const std::size_t nameLength = GetLittleEndian(bytes, at + 28, 2);
    const std::size_t extraLength = GetLittleEndian(bytes, at + 30, 2);
    const std::size_t commentLength = GetLittleEndian(bytes, at + 32, 2);
    if (at + DirectoryEntrySize + nameLength > end) return {};
    sizes[std::string(bytes.substr(at + DirectoryEntrySize, nameLength))] =
        GetLittleEndian(bytes, at + 24, 4);
    at += DirectoryEntrySize + nameLength + extraLength + commentLength;
  }
  return sizes;
}

}  // namespace quarvel::output
