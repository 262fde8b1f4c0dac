// The world map's geometry: great-circle distance and initial bearing from the map
// centre, and the azimuthal equidistant projection of (bearing, distance) onto the
// chart.
#pragma once

namespace charts {

// The map centre with the sine and cosine of its latitude.
struct MapCentre {
  double latitude = 0, longitude = 0; // degrees, north and east positive
  double sinLat = 0, cosLat = 1;
};

MapCentre mapCentreAt(double latitudeDegrees, double longitudeDegrees);

// The bearing given to a point exactly at the centre's antipode: every bearing leads
// there, so it has none, and the projection leaves it off the chart.
constexpr double noBearing = -1;
constexpr double antipodeMiles = 10800;

// Distance (nautical miles) and initial bearing (degrees, 0 to below 360) of a point
// given in hundredths of a degree.
void distanceBearing(const MapCentre& centre, double latHund, double longHund, double& distance, double& bearing);

// Where a distance of one nautical mile and a bearing land on the chart.
struct MapFrame {
  double viewAzimuth = 0;      // bearing up the chart, degrees
  double pixelsPerMile = 0;    // chart height x unit factor / distance range
  double centreX = 0, centreY = 0; // screen position of the map centre
  double aspect = 1;
  double width = 0, height = 0; // the chart
};

// Screen x and y (rounded) of a (bearing, distance); false when the point falls off
// the chart (its edges count as off) or has no bearing.
bool projectMap(const MapFrame& frame, double bearing, double distance, int& x, int& y);
// The same point unrounded wherever it falls; false only when it has no bearing.
bool mapPoint(const MapFrame& frame, double bearing, double distance, double& x, double& y);
// Whether an unrounded screen point lies on the chart (its edges count as off).
bool onMapChart(const MapFrame& frame, double x, double y);

} // namespace charts
