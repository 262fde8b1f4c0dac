// The world map: the earth around the chart's centre in an azimuthal equidistant
// projection, with its coasts, places and the position lines of the fix.
#pragma once
#include <cstddef>
#include <cstdint>

#include "charts/map_projection.hpp"
#include "charts/place_records.hpp"

namespace charts {

// The map's own settings; the rotation and the grid are shared with the sky view
// (chartSettings). Distances are whole units of the distance unit in use.
struct MapSettings {
  int outerDist = 3000;     // centre to the top edge along the bearing up the chart
  int distRange = 6000;     // top edge to bottom edge
  double unitFactor = 1;    // units per nautical mile
  int limitDist = 10800;    // the antipode, in units
  double scaleLimit = 0;    // smallest distRange, in units
  double mapCentreY = 210;  // screen y of the centre
  double limitRadius = 420; // pixels from the centre to the antipode
  bool linesOn = true;      // the sights' position lines
};

extern MapSettings mapSettings;

// Units per nautical mile for a distance unit (0 nautical miles, 1 km, 2 statute miles).
double unitFactorFor(int unit);

void resetMapSettings();
void switchPositionLinesOn();
// The distance settings cut to whole tens (whole hundreds above 400), the centre's
// screen y and the limit circle recomputed.
void roundDistanceSettings(double outerDist, double distRange);
// The settings' keys: Up, Down, S (wider), A (narrower) and U (next distance unit).
void moveViewNorth();
void moveViewSouth();
void widenView();
void narrowView();
void nextDistanceUnit();
// The projection the current settings give.
MapFrame currentMapFrame();

// The world-map choice of the main menu: the centre asked or taken from the fix, then
// the map.
void worldMapChoice();

// Work tables of a visit.
enum class MapFeature { ports, ocean, places };
struct DistanceBearing {
  double distance = 0; // nautical miles
  double bearing = 0;  // degrees, or noBearing
};
// The centre the tables of this visit were computed from.
const MapCentre& tableCentre();
// Distance and bearing of every coast point from the map centre ("Please wait...Some
// time..." stands on the text screen meanwhile, written by the caller).
void computeCoastPositions();
const DistanceBearing* coastPositions(); // null until computed
// How many coast records the table covers: the loaded file, up to its table's capacity.
int coastPositionCount();
// P, O and T: the kind's tables reserved and filled, unless it is not loaded, already
// on the map, or memory is short (then a message on the chart and nothing else).
void addPlaces(MapFeature feature);
bool featureOnMap(MapFeature feature);
// Bytes the kind's tables take.
std::size_t featureMemory(MapFeature feature);
// The distance and bearing of each record of a kind (record n in entry n - 1); null
// when the kind is not on the map.
const DistanceBearing* placePositions(PlaceKind kind);
// The kind's screen table: emptied at each drawing, one entry per dot drawn.
void clearPlottedPlaces(PlaceKind kind);
void notePlottedPlace(PlaceKind kind, int x, int y, int record);
// The record (0-based) of the kind's dot at exactly (x, y), or -1.
int plottedPlaceAt(PlaceKind kind, int x, int y);
void holdFeatureScreenTables();
void releaseFeatureScreenTables();
// Everything the map holds for a visit.
void releaseMapTables();
// Bytes the work tables hold now.
std::size_t mapTableBytes();

void drawWorldMap();
void mapStatus();
bool mapKey(uint8_t key);
void mapIdentify(int& x, int& y);
void mapHelp();

} // namespace charts
