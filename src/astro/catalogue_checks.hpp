// What start-up can check in the catalogue files before anything uses them: string
// lengths within their fields, angles and magnitudes in range, indexes into the other
// tables, the element records of every orbiting body. Each check gives the first fault
// as a message naming the file and the record, or an empty text.
#pragma once
#include <cstdint>
#include <string>

namespace astro {

// STAR.BIN records 1..records as loaded; records 11 on are catalogue stars.
std::string checkStarRecords(const uint8_t* block, int records);
// CONSTEL.BIN records 0..records - 1.
std::string checkConstellationRecords(const uint8_t* block, int records);
// PLANET.BIN after decoding: planetCount within 8..18 and two element records, by name,
// for every body that has elements (the planets and the further orbiting bodies).
std::string checkPlanetElements(int planetCount);

constexpr int lowestPlanetCount = 8, highestPlanetCount = 18;

} // namespace astro
