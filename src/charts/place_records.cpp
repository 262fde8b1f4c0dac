/*
 * Converts the fixed-size place records of the loaded geographic blocks to and from PlaceRecord
 * values and gives each kind's block and usable count. A record holds two 16-bit coordinates in
 * hundredths of a degree at bytes 0 and 2 and a short string name from byte 4. placeCount clamps
 * the configured count into the range its block can hold, and placeRecord trusts its caller to
 * keep the index below that count.
 */
#include "charts/place_records.hpp"

#include "astro/catalogue_records.hpp"
#include "charts/geographic_data.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"

namespace charts {

namespace {

// The name follows the two 16-bit coordinates, so it starts at byte 4; encoding and decoding both
// pass 25 as its capacity.
constexpr int nameOffset = 4, nameCapacity = 25;

// Clamps a configured count into 0..capacity: -3 gives 0, capacity + 5 gives capacity, so a bad
// count never reads past a block.
int bounded(int count, int capacity) { return count < 0 ? 0 : (count > capacity ? capacity : count); }

} // namespace

PlaceRecord decodePlaceRecord(const uint8_t* bytes) {
  PlaceRecord r;
  r.latHund = platform::int16At(bytes);
  r.longHund = platform::int16At(bytes + 2);
  r.placeName = astro::decodeShortString(bytes + nameOffset, nameCapacity);
  return r;
}

void encodePlaceRecord(const PlaceRecord& r, uint8_t* bytes) {
  platform::putInt16(bytes, r.latHund);
  platform::putInt16(bytes + 2, r.longHund);
  astro::encodeShortString(r.placeName, nameCapacity, bytes + nameOffset);
}

int placeCount(PlaceKind kind) {
  const shell::Configuration& c = shell::config;
  switch (kind) {
  case PlaceKind::ports: return bounded(c.portCount, portCapacity);
  case PlaceKind::ocean: return bounded(c.oceanCount, oceanCapacity);
  case PlaceKind::countries: return bounded(c.countryCount, countryCapacity);
  case PlaceKind::cities: return bounded(c.cityCount, cityCapacity);
  }
  return 0;
}

// The index is not checked here; callers keep it below placeCount(kind).
PlaceRecord placeRecord(PlaceKind kind, int index) {
  return decodePlaceRecord(placeBlock(kind) + static_cast<std::size_t>(index) * placeRecordSize);
}

const uint8_t* placeBlock(PlaceKind kind) {
  switch (kind) {
  case PlaceKind::ports: return geography.ports;
  case PlaceKind::ocean: return geography.ocean;
  case PlaceKind::countries: return geography.countries;
  case PlaceKind::cities: return geography.cities;
  }
  return geography.ports;
}

} // namespace charts
