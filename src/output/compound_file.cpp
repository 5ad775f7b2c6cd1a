/*
 * Builds a compound file in memory by fixing the number and place of each sector first and
 * producing bytes afterwards. The stream is padded and chained, the allocation table is sized to
 * cover itself as well, then the tables, directory and header are filled from those counts. Sector
 * numbers start after the header, so sector n begins at byte (n + 1) * 512. The order in which the
 * parts are appended at the end must match the numbers worked out before.
 */
#include "output/compound_file.h"

#include <cstdint>
#include <vector>

#include "output/little_endian.h"

namespace quarvel::output {
namespace {

constexpr std::size_t SectorSize = 512;
constexpr std::size_t MiniSectorSize = 64;
constexpr std::size_t MiniStreamCutoff = 4096;
constexpr std::size_t EntriesPerSector = SectorSize / 4;
constexpr std::size_t HeaderFatSlots = 109;
constexpr std::size_t DirectoryEntrySize = 128;

constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;
constexpr std::uint32_t DifatSector = 0xFFFFFFFC;
// Same value as FreeSector, but used for links between directory entries, not for sectors.
constexpr std::uint32_t NoStream = 0xFFFFFFFF;

constexpr std::uint8_t StreamObject = 2;
constexpr std::uint8_t RootObject = 5;
constexpr std::uint8_t Black = 1;

// Rounds up: 513 bytes need 2 sectors of 512, and 0 bytes need none.
std::size_t SectorsFor(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit; }

void PadTo(std::string& bytes, std::size_t unit) {
  bytes.resize(SectorsFor(bytes.size(), unit) * unit, '\0');
}

// Appends `count` table entries chaining the sectors first .. first + count - 1.
void Chain(std::vector<std::uint32_t>& table, std::size_t first, std::size_t count) {
  // An entry's index is its sector's number, so the table must already hold exactly `first`
  // entries. From 0, a count of 3 appends 1, 2, EndOfChain; a count of 0 appends nothing.
  for (std::size_t i = 0; i < count; ++i) {
    table.push_back(i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : EndOfChain);
  }
}

std::string TableSectors(std::vector<std::uint32_t> table, std::size_t sectors) {
  // Slots past the last used sector are marked free, so the table fills whole sectors.
  table.resize(sectors * EntriesPerSector, FreeSector);
  std::string bytes;
  for (std::uint32_t entry : table) PutU32(bytes, entry);
  return bytes;
}

void PutDirectoryEntry(std::string& out, std::u16string_view name, std::uint8_t type,
                       std::uint32_t child, std::uint32_t start, std::uint32_t size) {
  const std::size_t begin = out.size();
  for (char16_t c : name) PutU16(out, c);
  // The name field is 64 bytes with its closing zero, which leaves room for 31 characters; a
  // longer name would be cut here.
  out.resize(begin + 64, '\0');
  // The length is in bytes and counts the closing zero: "Book" gives (4 + 1) * 2 = 10. An empty
  // name marks an unused entry.
  PutU16(out, name.empty() ? 0 : static_cast<std::uint16_t>((name.size() + 1) * 2));
  PutU8(out, type);
  PutU8(out, name.empty() ? 0 : Black);
  PutU32(out, NoStream);  // left sibling
  PutU32(out, NoStream);  // right sibling
  PutU32(out, child);
  out.resize(out.size() + 16 + 4 + 8 + 8, '\0');  // class id, state bits, creation, change time
  PutU32(out, start);
  PutU64(out, size);
  out.resize(begin + DirectoryEntrySize, '\0');
}

// Widens byte by byte, which is right for ASCII names only.
std::u16string Utf16Ascii(std::string_view name) { return std::u16string(name.begin(), name.end()); }

}  // namespace

std::string CompoundFileBytes(std::string_view streamName, std::string_view stream) {
  const bool mini = stream.size() < MiniStreamCutoff;
  // The sectors that follow the header, in this order: the stream's sectors (or the mini
  // stream holding it), the mini allocation table, the directory, the allocation table and
  // its extension sectors.
  std::string data(stream);
  std::vector<std::uint32_t> miniFat;
  // A stream of 100 bytes is padded to 128, giving 2 mini sectors and the mini table 1,
  // EndOfChain. Padding to 512 then makes 1 data sector; the mini table is sector 1 and the
  // directory sector 2.
  if (mini) {
    PadTo(data, MiniSectorSize);
    Chain(miniFat, 0, data.size() / MiniSectorSize);
  }
  PadTo(data, SectorSize);
  const std::size_t dataSectors = data.size() / SectorSize;
  const std::size_t miniFatSectors = SectorsFor(miniFat.size(), EntriesPerSector);
  const std::size_t directorySector = dataSectors + miniFatSectors;
  const std::size_t fixedSectors = directorySector + 1;

  // The allocation table covers every sector, its own and those of its extension too.
  std::size_t fatSectors = 0, difatSectors = 0;
  // Adding table sectors can itself call for more, so the counts are repeated until they settle.
  // With 128 fixed sectors the first round gives 1, the second needs room for 129 and gives 2, and
  // the third confirms 2. The counts only grow, so the loop ends.
  for (;;) {
    const std::size_t fat = SectorsFor(fixedSectors + fatSectors + difatSectors, EntriesPerSector);
    // An extension sector lists 127 sectors because its last slot is the link: 110 allocation
    // sectors need one extension sector, 237 need two.
    const std::size_t difat =
        fat > HeaderFatSlots ? SectorsFor(fat - HeaderFatSlots, EntriesPerSector - 1) : 0;
    if (fat == fatSectors && difat == difatSectors) break;
    fatSectors = fat;
    difatSectors = difat;
  }
  const std::size_t firstFat = fixedSectors;
  const std::size_t firstDifat = firstFat + fatSectors;

  // Entries are appended in sector order, so each Chain call finds the table exactly as long as
  // its first sector number.
  std::vector<std::uint32_t> fat;
  Chain(fat, 0, dataSectors);
  Chain(fat, dataSectors, miniFatSectors);
  Chain(fat, directorySector, 1);
  fat.insert(fat.end(), fatSectors, FatSector);
  fat.insert(fat.end(), difatSectors, DifatSector);

  std::string directory;
  const std::uint32_t miniStreamSize = static_cast<std::uint32_t>(miniFat.size() * MiniSectorSize);
  // The root entry owns the mini stream, which starts at ordinary sector 0; without one its chain
  // is empty.
  PutDirectoryEntry(directory, u"Root Entry", RootObject, 1, miniStreamSize > 0 ? 0 : EndOfChain,
                    miniStreamSize);
  // Start 0 means mini sector 0 for a short stream and ordinary sector 0 for a longer one; readers
  // tell them apart by the size, so the unpadded size is stored.
  PutDirectoryEntry(directory, Utf16Ascii(streamName), StreamObject, NoStream,
                    stream.empty() ? EndOfChain : 0, static_cast<std::uint32_t>(stream.size()));
  // Two unused entries bring the directory to 4 * 128 = 512 bytes, the one sector counted in
  // fixedSectors.
  PutDirectoryEntry(directory, u"", 0, NoStream, 0, 0);
  PutDirectoryEntry(directory, u"", 0, NoStream, 0, 0);

  // Allocation sectors beyond the header's 109 slots are listed in the extension sectors,
  // 127 to a sector, each ending with the number of the next.
  std::vector<std::uint32_t> difat;
  for (std::size_t i = HeaderFatSlots; i < fatSectors; ++i) {
    // The link is added only when another number has to follow, so the last sector never points
    // past the end.
    if (!difat.empty() && difat.size() % EntriesPerSector == EntriesPerSector - 1) {
      difat.push_back(static_cast<std::uint32_t>(firstDifat + difat.size() / EntriesPerSector + 1));
    }
    difat.push_back(static_cast<std::uint32_t>(firstFat + i));
  }
  if (difatSectors > 0) {
    // Fills up to the last slot, which then closes the chain. With 110 allocation sectors that is
    // one number, 126 free slots and EndOfChain.
    difat.resize(difatSectors * EntriesPerSector - 1, FreeSector);
    difat.push_back(EndOfChain);
  }

  std::string file;
  file.reserve((1 + fixedSectors + fatSectors + difatSectors) * SectorSize);
  file += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  file.resize(file.size() + 16, '\0');  // class id
  PutU16(file, 0x003E);                 // minor version
  PutU16(file, 0x0003);                 // major version: 512-byte sectors
  PutU16(file, 0xFFFE);                 // little-endian
  PutU16(file, 9);                      // sector size 2^9
  PutU16(file, 6);                      // mini sector size 2^6
  file.resize(file.size() + 6 + 4, '\0');  // reserved; directory sector count (0 in version 3)
  PutU32(file, static_cast<std::uint32_t>(fatSectors));
  PutU32(file, static_cast<std::uint32_t>(directorySector));
  PutU32(file, 0);  // transaction signature
  PutU32(file, MiniStreamCutoff);
  PutU32(file, miniFatSectors > 0 ? static_cast<std::uint32_t>(dataSectors) : EndOfChain);
  PutU32(file, static_cast<std::uint32_t>(miniFatSectors));
  PutU32(file, difatSectors > 0 ? static_cast<std::uint32_t>(firstDifat) : EndOfChain);
  PutU32(file, static_cast<std::uint32_t>(difatSectors));
  // The 76 bytes so far and 109 slots of 4 bytes make up the 512-byte header.
  for (std::size_t i = 0; i < HeaderFatSlots; ++i) {
    PutU32(file, i < fatSectors ? static_cast<std::uint32_t>(firstFat + i) : FreeSector);
  }

  file += data;
  if (miniFatSectors > 0) file += TableSectors(miniFat, miniFatSectors);
  file += directory;
  file += TableSectors(fat, fatSectors);
  for (std::uint32_t entry : difat) PutU32(file, entry);
  return file;
}

}  // namespace quarvel::output
