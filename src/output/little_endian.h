#pragma once
// Appending little-endian numbers to a byte string: the byte order of the workbook records and
// of the compound file around them.

#include <bit>
#include <cstdint>
#include <string>

namespace quarvel::output {

inline void PutU8(std::string& out, std::uint8_t value) { out += static_cast<char>(value); }

inline void PutU16(std::string& out, std::uint16_t value) {
  PutU8(out, static_cast<std::uint8_t>(value));
  PutU8(out, static_cast<std::uint8_t>(value >> 8));
}

inline void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value));
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

inline void PutU64(std::string& out, std::uint64_t value) {
  PutU32(out, static_cast<std::uint32_t>(value));
  PutU32(out, static_cast<std::uint32_t>(value >> 32));
}

// An IEEE 754 double, as the number cells and the page margins hold it.
inline void PutF64(std::string& out, double value) { PutU64(out, std::bit_cast<std::uint64_t>(value)); }

}  // namespace quarvel::output
