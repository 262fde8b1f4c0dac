// Files of fixed-size records, little-endian, and the text files read whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct RecordRead {
  bool opened = false;
  bool missing = false;   // not opened because there is no such file
  std::string problem;    // otherwise why it was not opened: "is a directory" ...
  long recordsInFile = 0; // whole records the file holds
  long recordsRead = 0;
};

// Reads `count` records of `recordSize` bytes from the start of the file into
// `destination`. Reads fewer when the file is shorter; never more than `count`.
RecordRead readRecords(const std::string& path, int recordSize, long count, uint8_t* destination);

// As readRecords, a data file must be a regular file that can be read; `problem` says
// what is wrong otherwise ("cannot be read: permission denied", "is a directory", "is
// not a regular file"; "not found" when there is none).
bool readTextFile(const std::string& path, std::string& contents, std::string* problem = nullptr);
// The same into a fixed buffer, so that no large block passes through the heap (a large
// block freed makes the allocator keep later ones in the heap instead of giving them
// back); "is larger than N bytes" when it does not fit.
bool readFileInto(const std::string& path, uint8_t* destination, std::size_t capacity, std::size_t& size,
                  std::string* problem = nullptr);

inline int16_t int16At(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline uint16_t uint16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void putInt16(uint8_t* p, int value) {
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

} // namespace platform
