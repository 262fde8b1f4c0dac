#include "charts/map_projection.hpp"

#include <cmath>

#include "astro/angles.hpp"

namespace charts {

namespace {

// Below this the sine of the arc (the length of the bearing's vector) leaves the
// bearing to rounding alone: the point is the centre or its antipode.
constexpr double noDirection = 1e-12;
// Longitudes closer than this are the same meridian: the centre may have passed
// through radians on its way here.
constexpr double sameMeridian = 1e-9;

} // namespace

MapCentre mapCentreAt(double latitudeDegrees, double longitudeDegrees) {
  MapCentre c;
  c.latitude = latitudeDegrees;
  c.longitude = longitudeDegrees;
  c.sinLat = std::sin(astro::radians(latitudeDegrees));
  c.cosLat = std::cos(astro::radians(latitudeDegrees));
  return c;
}

void distanceBearing(const MapCentre& centre, double latHund, double longHund, double& distance, double& bearing) {
  const double lat = latHund / 100, dLongDegrees = centre.longitude - longHund / 100;
  // Along a meridian, or to a pole, the bearing is straight north or south and the
  // distance the difference of latitude.
  if (std::fabs(dLongDegrees) < sameMeridian || std::fabs(latHund) == 9000) {
    distance = 60 * (lat - centre.latitude);
    bearing = 0;
    if (distance < 0) {
      distance = -distance;
      bearing = 180;
    }
    return;
  }
  // From a centre at a pole the general formula still holds (its cosine is tiny but not
  // zero), and it turns the bearing with the longitude as a polar map must; the
  // meridian rule above would lay the whole earth along one line.
  const double phi = astro::radians(lat), dLong = astro::radians(dLongDegrees);
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double cosDLong = std::cos(dLong);
  const double cosArc = sinPhi * centre.sinLat + centre.cosLat * cosDLong * cosPhi;
  distance = astro::arcCos(cosArc) * 10800 / astro::pi;
  const double y = -cosPhi * std::sin(dLong);
  const double x = sinPhi * centre.cosLat - cosPhi * centre.sinLat * cosDLong;
  if (std::hypot(x, y) < noDirection) {
    if (cosArc < 0) {
      distance = antipodeMiles;
      bearing = noBearing;
    } else {
      distance = 0;
      bearing = 0;
    }
    return;
  }
  bearing = astro::degrees(astro::arcTan2(y, x));
}

bool mapPoint(const MapFrame& f, double bearing, double distance, double& x, double& y) {
  if (bearing < 0) return false;
  const double theta = astro::radians(bearing - f.viewAzimuth);
  const double rho = f.pixelsPerMile * distance;
  y = f.centreY - rho * std::cos(theta);
  x = f.centreX + rho * f.aspect * std::sin(theta);
  return true;
}

bool onMapChart(const MapFrame& f, double x, double y) { return x > 0 && x < f.width && y > 0 && y < f.height; }

bool projectMap(const MapFrame& f, double bearing, double distance, int& x, int& y) {
  double sx = 0, sy = 0;
  if (!mapPoint(f, bearing, distance, sx, sy) || !onMapChart(f, sx, sy)) return false;
  x = static_cast<int>(std::lround(sx));
  y = static_cast<int>(std::lround(sy));
  return true;
}

} // namespace charts
