// Writers of the program's data files. The test fixtures and the data tools share them,
// so that what the tests read is what the program is given.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/configuration.hpp"

namespace datawriter {

// GASH.BIN text for a configuration, each line with a comment saying what it holds.
std::string configurationText(const shell::Configuration& config);

// A typed file of `count` records of `recordSize` bytes, all zero.
bool writeZeroRecords(const std::string& path, int recordSize, long count);
bool writeBytes(const std::string& path, const uint8_t* bytes, std::size_t length);
bool writeText(const std::string& path, const std::string& text);

// The smallest configuration that the program starts with: 8 planets, no catalogue
// stars, no notes, meteors, figures or geographic places.
shell::Configuration placeholderConfiguration();

// Every data file for `config` into `directory`, records zero-filled.
bool writeDataSet(const std::string& directory, const shell::Configuration& config);

// The lines of a source table of data/src, without its comment lines (those starting with
// '#') and empty lines; false when the file cannot be read.
bool readSourceLines(const std::string& path, std::vector<std::string>& lines);
// The same for a tool that cannot go on without it: "<prefix>cannot read <path>" on
// standard error and exit status 1 when it cannot be read.
std::vector<std::string> sourceLinesOrExit(const std::string& messagePrefix, const std::string& path);

// GASH.BIN and the catalogue files of `directory` read as start-up reads them, the
// catalogue constants set from the configuration; false when GASH.BIN cannot be read.
bool loadSkyData(const std::string& directory);

// ACCURACY.md has two writers: the sky-data fit writes what stands before this line and
// keeps what follows it; the ephemeris measurement writes from it on and keeps the rest.
inline constexpr char precisePartMarker[] = "## Both ephemeris modes against an independent ephemeris";

} // namespace datawriter

namespace datawriter {

// A name for the data files: UTF-8 in, code page 437 out. Letters the code page has are
// kept (é, ñ, ü ...); other accented Latin letters lose their accents (São -> Sao,
// Łódź -> Lodz). False, with `error`, for a character that has no such form or for a
// name over 25 characters after the change.
bool cp437Name(const std::string& utf8, std::string& name, std::string& error);

// A named place as the tools gather it: name in UTF-8, position in degrees.
struct NamedPlace {
  std::string name;
  double lat = 0, lon = 0;
};

// The records of PORT.BIN, OCEAN.BIN, COUNTRY.BIN or CITY.BIN: names in code page 437,
// in the byte order the listing compares with, positions rounded to hundredths of a
// degree. False, with `error` naming the file and the record, for a bad name, a
// latitude beyond 90 or a longitude beyond 180 degrees, or more places than `capacity`.
bool placeFileBytes(const std::string& fileName, std::vector<NamedPlace> places, int capacity,
                    std::vector<uint8_t>& bytes, std::string& error);

struct CoastPosition {
  double lat = 0, lon = 0; // degrees
};

// The records of COAST1.BIN or COAST2.BIN: the lines' points in hundredths of a degree,
// a break record (latitude 20000) between two lines. False, with `error` naming the
// file, the line and the point, for a position out of range or on the break value, or
// more records than `capacity`.
bool coastFileBytes(const std::string& fileName, const std::vector<std::vector<CoastPosition>>& lines, int capacity,
                    std::vector<uint8_t>& bytes, std::string& error);

// The configuration in an existing GASH.BIN, so that the tool that writes one part of it
// keeps the other parts; false when there is none or it cannot be read.
bool readConfiguration(const std::string& path, shell::Configuration& config);

} // namespace datawriter
