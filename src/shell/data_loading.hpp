// Reading a data file of fixed-size records into its block, with the checks that stop
// the program on a missing or short file or a count the block cannot hold.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

// Reads records 1..count of `path` (the data-file search's result for `fileName`) into
// `block`. `countName` names the configured count in messages.
void loadRecords(const std::string& fileName, const std::string& path, int recordSize, long count,
                 long capacity, const char* countName, uint8_t* block);

// Reads EPHEM.BIN at `path` into the precise ephemeris's tables; returns "" or what is
// wrong with it ("not found", "is a directory", "is damaged ...").
std::string readEphemerisFile(const std::string& path);

} // namespace shell
