// The world map: the earth around the chart's centre in an azimuthal equidistant
// projection, with its coasts, places and the position lines of the fix.
#pragma once
#include <cstdint>

namespace charts {

void resetMapSettings();
void switchPositionLinesOn();
// Distance and bearing of every coast point from the map centre.
void computeCoastPositions();
void holdFeatureScreenTables();
void releaseFeatureScreenTables();
// Everything the map holds for a visit.
void releaseMapTables();
void drawWorldMap();
void mapStatus();
bool mapKey(uint8_t key);
void mapIdentify(int& x, int& y);
void mapHelp();

} // namespace charts
