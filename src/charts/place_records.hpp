// The named places of the geographic data as records: ports, ocean features, countries
// and cities, read from the blocks loaded at start.
#pragma once
#include <cstdint>
#include <string>

namespace charts {

enum class PlaceKind { ports, ocean, countries, cities };

struct PlaceRecord {
  int16_t latHund = 0, longHund = 0; // hundredths of a degree, north and east positive
  std::string placeName;
};

PlaceRecord decodePlaceRecord(const uint8_t* bytes);
void encodePlaceRecord(const PlaceRecord& record, uint8_t* bytes);

// Records read for a kind (its configured count, never past its block) and record
// `index` (0-based) of that kind.
int placeCount(PlaceKind kind);
PlaceRecord placeRecord(PlaceKind kind, int index);
// The loaded block that holds a kind's records.
const uint8_t* placeBlock(PlaceKind kind);

} // namespace charts
