/*
 * Converts latitude and longitude into unit vectors and reads land rings from a text file in which
 * each "ring N" header is followed by N lines of longitude and latitude. It then answers three
 * questions on the sphere: whether a place is on land, how large a ring is, and how far a place is
 * from the coast. readLand fills a Land whose rings go straight to onLand and ringAreaKm2. The
 * same rings can also be passed through EdgeSet::addRing, which leaves out cut edges.
 * EdgeSet::nearest then scans the edge list, skipping edges by their bounding chord before it
 * computes exact arc distances.
 */
#include "geo_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace geodata {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180;

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
double chord(const Vec3& a, const Vec3& b) { return length({a.x - b.x, a.y - b.y, a.z - b.z}); }

// Longitude difference b - a brought into (-180, 180].
double lonStep(double a, double b) {
  // fmod keeps the sign of b - a, so d starts in (-360, 360) and the two folds bring it into
  // range; for example, a = 170 and b = -170 give -340, which becomes 20.
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Only points within 0.01 degree of the South Pole count; a point near the North Pole never does.
bool atPole(const GeoPoint& p) { return p.lat < -89.99; }

} // namespace

GeoPoint geoPoint(double lat, double lon) {
  GeoPoint p;
  p.lat = lat;
  p.lon = lon;
  const double cl = std::cos(lat * degree);
  p.v = {cl * std::cos(lon * degree), cl * std::sin(lon * degree), std::sin(lat * degree)};
  return p;
}

bool readLand(const std::string& path, Land& land, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  land.rings.clear();
  std::string line;
  std::size_t expected = 0;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Blank lines and lines starting with '#' are skipped before any parsing, even inside a ring.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    // A new header is the moment the previous ring's point count is checked against its own
    // header.
    if (line.compare(0, 5, "ring ") == 0) {
      if (!land.rings.empty() && land.rings.back().size() != expected) {
        error = path + " line " + std::to_string(lineNumber) + ": the ring before has " +
                std::to_string(land.rings.back().size()) + " points, not " + std::to_string(expected);
        return false;
      }
      std::string word;
      fields >> word >> expected;
      land.rings.emplace_back();
      land.rings.back().reserve(expected);
      continue;
    }
    double lon = 0, lat = 0;
    // A point needs a ring header before it and both numbers in range, longitude first and then
    // latitude.
    if (land.rings.empty() || !(fields >> lon >> lat) || std::fabs(lat) > 90 || std::fabs(lon) > 180) {
      error = path + " line " + std::to_string(lineNumber) + ": not a point of a ring";
      return false;
    }
    land.rings.back().push_back(geoPoint(lat, lon));
  }
  // The last ring has no following header to trigger the count check, so it is checked here.
  if (!land.rings.empty() && land.rings.back().size() != expected) {
    error = path + ": the last ring has fewer or more points than its header says";
    return false;
  }
  if (land.rings.empty()) {
    error = path + ": no rings";
    return false;
  }
  return true;
}

bool isCutEdge(const GeoPoint& a, const GeoPoint& b) {
  // Both ends on the ±180 meridian, or both at the South Pole.
  return (std::fabs(a.lon) >= 180 && std::fabs(b.lon) >= 180) || (atPole(a) && atPole(b));
}

bool onLand(const Land& land, double lat, double lon) {
  bool inside = false;
  for (const Polyline& ring : land.rings) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const GeoPoint& a = ring[i];
      const GeoPoint& b = ring[(i + 1) % n];
      // Longitudes are taken relative to the query meridian, and db is built as da plus the step
      // so that an edge stays continuous across ±180.
      const double da = lonStep(lon, a.lon);
      const double db = da + lonStep(a.lon, b.lon);
      // Only edges whose ends lie on opposite sides of the query meridian can cross it; because
      // the signs differ, db - da is never zero below.
      if ((da < 0) == (db < 0)) continue;
      // Linear interpolation in degrees; for example, lon 0, a = (lat 0, lon -10) and b = (lat 20,
      // lon 10) give da = -10, db = 10 and a crossing at latitude 10, which toggles inside for any
      // lat below 10.
      const double crossing = a.lat + (b.lat - a.lat) * (0 - da) / (db - da);
      if (crossing > lat) inside = !inside;
    }
  }
  return inside;
}

double ringAreaKm2(const Polyline& ring) {
  double sum = 0, turn = 0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const GeoPoint& a = ring[i];
    const GeoPoint& b = ring[(i + 1) % n];
    const double step = lonStep(a.lon, b.lon);
    // The total of the longitude steps is 0 for a ring that does not enclose a pole and ±360 for
    // one that does, which the test below uses.
    turn += step;
    // The step in radians times (2 + sin of both latitudes); halving the sum and multiplying by R
    // squared gives the area.
    sum += step * degree * (2 + std::sin(a.lat * degree) + std::sin(b.lat * degree));
  }
  if (std::fabs(turn) > 180) return std::numeric_limits<double>::infinity();
  return std::fabs(sum) * earthRadiusKm * earthRadiusKm / 2;
}

// A chord c between unit vectors equals 2 sin(θ/2), so θ = 2 asin(c/2); the min absorbs rounding
// that would push the argument above 1.
double pointDistance(const Vec3& p, const Vec3& q) { return 2 * std::asin(std::min(1.0, chord(p, q) / 2)); }

double arcDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 n = cross(a, b);
  const double len = length(n);
  // Equal or antipodal ends give no plane, so the distance falls back to the point distance from
  // a.
  if (len < 1e-15) return pointDistance(p, a);
  n = {n.x / len, n.y / len, n.z / len};
  // off is the sine of p's angular distance from the great-circle plane, and q is p projected onto
  // that plane.
  const double off = dot(p, n);
  const Vec3 q{p.x - off * n.x, p.y - off * n.y, p.z - off * n.z};
  // Both cross-product signs agree with n only when q lies between a and b going from a toward b;
  // otherwise the nearer endpoint gives the distance.
  if (dot(cross(a, q), n) >= 0 && dot(cross(q, b), n) >= 0) return std::asin(std::min(1.0, std::fabs(off)));
  return std::min(pointDistance(p, a), pointDistance(p, b));
}

void EdgeSet::add(const GeoPoint& a, const GeoPoint& b) {
  Edge e;
  e.a = a.v;
  e.b = b.v;
  Vec3 m{a.v.x + b.v.x, a.v.y + b.v.y, a.v.z + b.v.z};
  const double len = length(m);
  // The normalized midpoint of the ends; antipodal ends fall back to a.
  e.middle = len > 1e-15 ? Vec3{m.x / len, m.y / len, m.z / len} : a.v;
  e.reach = std::max(chord(e.middle, a.v), chord(e.middle, b.v));
  edges_.push_back(e);
}

void EdgeSet::addLine(const Polyline& line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) add(line[i], line[i + 1]);
}

void EdgeSet::addRing(const Polyline& ring) {
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!isCutEdge(ring[i], ring[(i + 1) % n])) add(ring[i], ring[(i + 1) % n]);
}

double EdgeSet::nearest(const Vec3& p) const {
  // Starting values are the largest possible angle and chord, so an empty set returns pi.
  double best = pi, bestChord = 2;
  for (const Edge& e : edges_) {
    // Chord distances obey the triangle inequality, so every point within reach of the middle is
    // at least chord(p, middle) - reach away; such edges cannot beat the best found so far.
    if (chord(p, e.middle) - e.reach > bestChord) continue;
    const double d = arcDistance(p, e.a, e.b);
    if (d < best) {
      best = d;
      bestChord = 2 * std::sin(d / 2);
    }
  }
  return best;
}

double coastDistanceNm(const EdgeSet& coast, double lat, double lon) {
  // Radians times the radius in nautical miles.
  return coast.nearest(geoPoint(lat, lon).v) * earthRadiusNm;
}

} // namespace geodata
