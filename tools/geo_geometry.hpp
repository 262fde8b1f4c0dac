// Geometry on the sphere for the geographic data tools: the Natural Earth land rings,
// whether a place is on land, and distances from places to coast lines.
#pragma once
#include <string>
#include <vector>

namespace geodata {

constexpr double earthRadiusNm = 3440.065; // mean radius, nautical miles
constexpr double earthRadiusKm = 6371.0;

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

struct GeoPoint {
  double lat = 0, lon = 0; // degrees, north and east positive
  Vec3 v;                  // unit vector of the place
};

GeoPoint geoPoint(double lat, double lon);

using Polyline = std::vector<GeoPoint>;

// Land as the source gives it: closed rings (last point not repeated), outer and inner
// alike. A ring may cross the 180th meridian.
struct Land {
  std::vector<Polyline> rings;
};

// Reads data/src/land50.txt; false with `error` on a malformed file.
bool readLand(const std::string& path, Land& land, std::string& error);

// An edge that only closes a ring cut by the source: along the 180th meridian or around
// the South Pole. It is no coast.
bool isCutEdge(const GeoPoint& a, const GeoPoint& b);

// Inside the land (even-odd over all rings, counted along the meridian to the North Pole,
// which lies at sea).
bool onLand(const Land& land, double lat, double lon);

// Area of a ring in square kilometres; a ring that goes round a pole counts as huge.
double ringAreaKm2(const Polyline& ring);

// Angular distance (radians) from p to the great-circle arc a-b.
double arcDistance(const Vec3& p, const Vec3& a, const Vec3& b);
double pointDistance(const Vec3& p, const Vec3& q);

// The edges of a set of lines, for the nearest-edge search.
class EdgeSet {
public:
  void addLine(const Polyline& line);            // consecutive points joined
  void addRing(const Polyline& ring);            // closed, cut edges left out
  // Angular distance (radians) to the nearest edge; the edges' bounding spheres skip most.
  double nearest(const Vec3& p) const;
  std::size_t size() const { return edges_.size(); }

private:
  struct Edge {
    Vec3 a, b, middle;
    double reach; // chord from the middle to the farther end
  };
  void add(const GeoPoint& a, const GeoPoint& b);
  std::vector<Edge> edges_;
};

// Nautical miles from a place to the nearest coast of the land.
double coastDistanceNm(const EdgeSet& coast, double lat, double lon);

} // namespace geodata
