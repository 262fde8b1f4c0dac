// The world map's work tables for one chart visit: the distance and bearing of every
// coast point and of the places of each kind added, and the screen tables of the dots
// drawn. They are reserved when needed and released when the visit ends, so that the
// memory of a visit comes back whole.
#include <algorithm>
#include <memory>
#include <new>

#include "astro/angles.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/geographic_data.hpp"
#include "charts/world_map.hpp"
#include "console/keyboard.hpp"
#include "platform/free_memory.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"
#include "platform/typed_file.hpp"

namespace charts {

namespace {

// The four PlaceKind values in enum order index kinds[], because tablesOf casts a kind straight to
// int, so this count must match the enum.
constexpr int kindCount = 4;

// One kind's tables, both sized capacityOf(kind): pairs holds the distance and bearing of each
// record, filled by fillPairs; screen holds the dots drawn, of which the first screenCount are in
// use.
struct KindTables {
  std::unique_ptr<DistanceBearing[]> pairs;
  std::unique_ptr<PlottedPoint[]> screen;
  int screenCount = 0;
};

KindTables kinds[kindCount];
// coastTableCapacity records how many entries coastTable was reserved with, and is 0 while there
// is no table; it is also used to report the bytes held.
std::unique_ptr<DistanceBearing[]> coastTable;
int coastTableCapacity = 0;
// Set by computeCoastPositions and read by fillPairs, so places are measured from the centre of
// the last coast computation.
MapCentre centre;

// The coast table's size follows the loaded count: if coastCount exceeds coast2Capacity,
// coast1Capacity entries are reserved, otherwise coast2Capacity.
int coastCapacity() { return coastCount > coast2Capacity ? coast1Capacity : coast2Capacity; }

int capacityOf(PlaceKind kind) {
  switch (kind) {
  case PlaceKind::ports: return portCapacity;
  case PlaceKind::ocean: return oceanCapacity;
  case PlaceKind::countries: return countryCapacity;
  case PlaceKind::cities: return cityCapacity;
  }
  return 0;
}

KindTables& tablesOf(PlaceKind kind) { return kinds[static_cast<int>(kind)]; }

// The kinds of place a map feature stands for.
int kindsOf(MapFeature feature, PlaceKind (&out)[2]) {
  switch (feature) {
  case MapFeature::ports: out[0] = PlaceKind::ports; return 1;
  case MapFeature::ocean: out[0] = PlaceKind::ocean; return 1;
  case MapFeature::places:
    out[0] = PlaceKind::countries;
    out[1] = PlaceKind::cities;
    return 2;
  }
  return 0;
}

bool& readyFlag(MapFeature feature) {
  switch (feature) {
  case MapFeature::ports: return chartState.portsReady;
  case MapFeature::ocean: return chartState.oceanReady;
  case MapFeature::places: return chartState.placesReady;
  }
  return chartState.portsReady;
}

bool loaded(MapFeature feature) {
  switch (feature) {
  case MapFeature::ports: return portsLoaded;
  case MapFeature::ocean: return oceanLoaded;
  case MapFeature::places: return placesLoaded;
  }
  return false;
}

const char* shortOfMemory(MapFeature feature) {
  switch (feature) {
  case MapFeature::ports: return "Not enough memory to add ports";
  case MapFeature::ocean: return "Not enough memory to add ocean features";
  case MapFeature::places: return "Not enough memory to add country & city features";
  }
  return "";
}

// nothrow new yields null instead of throwing when memory is short, so every caller tests the
// result.
template <typename T> std::unique_ptr<T[]> reserve(int count) { return std::unique_ptr<T[]>(new (std::nothrow) T[count]); }

// Empties the table for a new drawing but keeps one already reserved; true when a table is there
// afterwards.
bool reserveScreenTable(PlaceKind kind) {
  KindTables& t = tablesOf(kind);
  t.screenCount = 0;
  if (!t.screen) t.screen = reserve<PlottedPoint>(capacityOf(kind));
  return t.screen != nullptr;
}

void releaseKind(PlaceKind kind) {
  KindTables& t = tablesOf(kind);
  t.pairs.reset();
  t.screen.reset();
  t.screenCount = 0;
}

// Needs pairs reserved with capacityOf(kind) entries; placeCount never exceeds that capacity, so
// each index stays inside the table.
void fillPairs(PlaceKind kind) {
  KindTables& t = tablesOf(kind);
  const uint8_t* block = placeBlock(kind);
  const int count = placeCount(kind);
  for (int i = 0; i < count; ++i) {
    const uint8_t* record = block + static_cast<std::size_t>(i) * placeRecordSize;
    distanceBearing(centre, platform::int16At(record), platform::int16At(record + 2), t.pairs[i].distance,
                    t.pairs[i].bearing);
  }
}

void writeOnChart(const char* text) {
  using namespace platform;
  setColor(ChartPalette.frame);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, topText);
  outText(text);
}

} // namespace

const MapCentre& tableCentre() { return centre; }

void computeCoastPositions() {
  // chartLat and chartLong are held in radians; the centre is kept in degrees, as distanceBearing
  // expects.
  centre = mapCentreAt(astro::degrees(astro::chartLat), astro::degrees(astro::chartLong));
  const int capacity = coastCapacity();
  // A new table is reserved only when none exists or the needed capacity has changed; if reserving
  // fails, the capacity drops to 0 and coastPositions returns null although coastReady is set.
  if (!coastTable || coastTableCapacity != capacity) {
    coastTable.reset();
    coastTable = reserve<DistanceBearing>(capacity);
    coastTableCapacity = coastTable ? capacity : 0;
  }
  if (coastTable) {
    const int count = coastPositionCount();
    for (int i = 0; i < count; ++i) {
      const uint8_t* record = geography.coast + static_cast<std::size_t>(i) * coastRecordSize;
      const int16_t lat = platform::int16At(record);
      // Records whose latitude equals coastBreak get no distance or bearing; their entries are
      // left unwritten.
      if (lat == coastBreak) continue;
      distanceBearing(centre, lat, platform::int16At(record + 2), coastTable[i].distance, coastTable[i].bearing);
    }
  }
  chartState.coastReady = true;
}

// Clamped to the reserved capacity so that loops over the coast never run past the table.
int coastPositionCount() { return std::min(coastCount, coastCapacity()); }

const DistanceBearing* coastPositions() { return chartState.coastReady ? coastTable.get() : nullptr; }

// Bytes the feature's tables need: for places, (countryCapacity + cityCapacity) ×
// (sizeof(DistanceBearing) + sizeof(PlottedPoint)).
std::size_t featureMemory(MapFeature feature) {
  PlaceKind k[2];
  const int n = kindsOf(feature, k);
  std::size_t bytes = 0;
  for (int i = 0; i < n; ++i)
    bytes += static_cast<std::size_t>(capacityOf(k[i])) * (sizeof(DistanceBearing) + sizeof(PlottedPoint));
  return bytes;
}

bool featureOnMap(MapFeature feature) { return readyFlag(feature); }

void addPlaces(MapFeature feature) {
  using namespace platform;
  // Nothing to do when the feature's data was never loaded or it is already on the map.
  if (!loaded(feature) || readyFlag(feature)) return;
  selectArea(chartArea);
  clearViewPort();
  PlaceKind k[2];
  const int n = kindsOf(feature, k);
  // The largest free block is compared with the whole need before anything is reserved, then each
  // kind's pairs and screen table are reserved in turn, stopping at the first failure.
  bool reserved = largestFreeBlock() >= featureMemory(feature);
  if (reserved) {
    writeOnChart("Please wait...");
    for (int i = 0; i < n && reserved; ++i) {
      tablesOf(k[i]).pairs = reserve<DistanceBearing>(capacityOf(k[i]));
      reserved = tablesOf(k[i]).pairs != nullptr && reserveScreenTable(k[i]);
    }
  }
  if (!reserved) {
    // Whatever was reserved goes back: the kind stays off the map.
    for (int i = 0; i < n; ++i) releaseKind(k[i]);
    writeOnChart(shortOfMemory(feature));
    return;
  }
  // Only after every table is in place are the pairs filled and the feature marked ready; keys
  // typed while waiting are flushed, and a redraw is asked for.
  for (int i = 0; i < n; ++i) fillPairs(k[i]);
  readyFlag(feature) = true;
  console::flushKeys();
  chartState.redraw = true;
}

const DistanceBearing* placePositions(PlaceKind kind) {
  // Countries and cities share the places flag, so both become available together.
  const MapFeature feature = kind == PlaceKind::ports   ? MapFeature::ports
                             : kind == PlaceKind::ocean ? MapFeature::ocean
                                                        : MapFeature::places;
  return readyFlag(feature) ? tablesOf(kind).pairs.get() : nullptr;
}

void clearPlottedPlaces(PlaceKind kind) { tablesOf(kind).screenCount = 0; }

void notePlottedPlace(PlaceKind kind, int x, int y, int record) {
  KindTables& t = tablesOf(kind);
  // A dot is dropped when no table exists or the table is full; x, y and the record number are
  // narrowed to 16 bits.
  if (!t.screen || t.screenCount >= capacityOf(kind)) return;
  t.screen[t.screenCount++] = PlottedPoint{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(record)};
}

// Linear search for an exact screen match; when two dots share a pixel the first noted wins, and
// -1 means none.
int plottedPlaceAt(PlaceKind kind, int x, int y) {
  const KindTables& t = tablesOf(kind);
  if (!t.screen) return -1;
  for (int i = 0; i < t.screenCount; ++i)
    if (t.screen[i].x == x && t.screen[i].y == y) return t.screen[i].number;
  return -1;
}

// Reserves again the screen tables of every kind whose pairs are ready, emptying their counts.
void holdFeatureScreenTables() {
  for (int i = 0; i < kindCount; ++i) {
    const PlaceKind kind = static_cast<PlaceKind>(i);
    if (placePositions(kind) != nullptr) reserveScreenTable(kind);
  }
}

// Keeps the pairs and ready flags, so holdFeatureScreenTables can later restore the screen tables
// without recomputing.
void releaseFeatureScreenTables() {
  for (KindTables& t : kinds) {
    t.screen.reset();
    t.screenCount = 0;
  }
}

// Clears every ready flag along with the tables, so the next visit recomputes the coast and adds
// features afresh.
void releaseMapTables() {
  for (int i = 0; i < kindCount; ++i) releaseKind(static_cast<PlaceKind>(i));
  coastTable.reset();
  coastTableCapacity = 0;
  chartState.coastReady = false;
  chartState.portsReady = chartState.oceanReady = chartState.placesReady = false;
}

// Counts reserved capacity, not entries in use: a kind's table adds its full capacity times the
// entry size.
std::size_t mapTableBytes() {
  std::size_t bytes = coastTable ? static_cast<std::size_t>(coastTableCapacity) * sizeof(DistanceBearing) : 0;
  for (int i = 0; i < kindCount; ++i) {
    const KindTables& t = kinds[i];
    const std::size_t capacity = static_cast<std::size_t>(capacityOf(static_cast<PlaceKind>(i)));
    if (t.pairs) bytes += capacity * sizeof(DistanceBearing);
    if (t.screen) bytes += capacity * sizeof(PlottedPoint);
  }
  return bytes;
}

} // namespace charts
