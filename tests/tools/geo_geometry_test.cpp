// Geometry of the geographic data tools: land and sea by the Natural Earth rings (across
// the 180th meridian and round the South Pole too), distances to the coast, ring areas,
// and the coast lines and their simplification.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coast_lines.hpp"
#include "geo_geometry.hpp"
#include "tools/committed_land.hpp"

namespace {

using testsupport::coast50;
using testsupport::land50;

TEST(GeoGeometry, LandAndSea) {
  struct Case {
    const char* place;
    double lat, lon;
    bool land;
  };
  const Case cases[] = {
      {"Paris", 48.85, 2.35, true},
      {"mid-Atlantic", 35, -40, false},
      {"Caspian Sea, a hole in the land", 42, 50.5, false},
      {"Antarctica, round the South Pole", -80, 0, true},
      {"Chukotka, east of the 180th meridian", 67, -176, true},
      {"Wrangel Island, across the 180th meridian", 71.25, -179.9, true},
      {"Viti Levu", -17.8, 178, true},
      {"Bering Strait", 65.8, -169, false},
      {"North Pole", 89.9, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(geodata::onLand(land50(), c.lat, c.lon), c.land) << c.place;
}

TEST(GeoGeometry, DistanceToTheCoast) {
  EXPECT_LT(geodata::coastDistanceNm(coast50(), 50.9097, -1.4043), 5); // Southampton
  EXPECT_GT(geodata::coastDistanceNm(coast50(), 39.74, -104.99), 600); // Denver
  // The Strait of Gibraltar is some 7 nm wide: its middle is a few miles from either side.
  const double gibraltar = geodata::coastDistanceNm(coast50(), 35.95, -5.6);
  EXPECT_GT(gibraltar, 1);
  EXPECT_LT(gibraltar, 8);
}

TEST(GeoGeometry, ArcsAndAreas) {
  using geodata::geoPoint;
  const double degree = std::acos(-1.0) / 180;
  // One degree north of the middle of an arc along the equator; beyond its end, the distance to the end.
  EXPECT_NEAR(geodata::arcDistance(geoPoint(1, 5).v, geoPoint(0, 0).v, geoPoint(0, 10).v), degree, 1e-12);
  EXPECT_NEAR(geodata::arcDistance(geoPoint(0, 13).v, geoPoint(0, 0).v, geoPoint(0, 10).v), 3 * degree, 1e-12);
  // A square degree at the equator, and a ring round the South Pole.
  const geodata::Polyline square = {geoPoint(0, 0), geoPoint(0, 1), geoPoint(1, 1), geoPoint(1, 0)};
  EXPECT_NEAR(geodata::ringAreaKm2(square), 12364, 50);
  const geodata::Polyline polar = {geoPoint(-70, 0), geoPoint(-70, 120), geoPoint(-70, -120)};
  EXPECT_TRUE(std::isinf(geodata::ringAreaKm2(polar)));
}

// A ring of `n` points on a small circle, with one spike outward at point `spike`.
geodata::Polyline circle(double lat, double lon, double radius, int n, int spike) {
  geodata::Polyline ring;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * std::acos(-1.0) * k / n;
    const double r = k == spike ? 2 * radius : radius;
    ring.push_back(geodata::geoPoint(lat + r * std::sin(a), lon + r * std::cos(a)));
  }
  return ring;
}

TEST(GeoGeometry, CoastLinesFromRings) {
  geodata::Land land;
  land.rings.push_back(circle(10, 20, 2, 40, -1));   // about 150,000 km2
  land.rings.push_back(circle(30, 20, 0.1, 20, -1)); // about 380 km2: too small
  // An island the source cut along the 180th meridian: the edge from (-16, 180) to
  // (-17, 180) closes the ring and is no coast.
  land.rings.push_back({geodata::geoPoint(-16, 180), geodata::geoPoint(-17, 180), geodata::geoPoint(-17.5, 178),
                        geodata::geoPoint(-16.5, 177), geodata::geoPoint(-15.5, 178)});
  const std::vector<geodata::CoastLine> lines = geodata::coastLines(land, 5000);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].closed);
  EXPECT_EQ(lines[0].points.size(), 41u); // the first point again at the end
  EXPECT_FALSE(lines[1].closed);
  ASSERT_EQ(lines[1].points.size(), 5u); // from just after the cut round to just before it
  EXPECT_EQ(lines[1].points.front().lat, -17);
  EXPECT_EQ(lines[1].points.back().lat, -16);
}

TEST(GeoGeometry, SimplificationSpendsPointsWhereTheShapeNeedsThem) {
  geodata::Land land;
  land.rings.push_back(circle(10, 20, 2, 200, 50)); // a spike at the top
  land.rings.push_back(circle(-10, 20, 2, 200, -1));
  const std::vector<geodata::CoastLine> lines = geodata::coastLines(land, 0);
  // The fewest records: each closed line keeps three corners and its closing point.
  std::vector<geodata::Polyline> fewest = geodata::simplifyCoast(lines, 0);
  ASSERT_EQ(fewest.size(), 2u);
  EXPECT_EQ(fewest[0].size(), 4u);
  EXPECT_EQ(geodata::coastRecords(fewest), 9);

  const std::vector<geodata::Polyline> simplified = geodata::simplifyCoast(lines, 41);
  EXPECT_EQ(geodata::coastRecords(simplified), 41);
  bool spikeKept = false;
  for (const geodata::GeoPoint& p : simplified[0])
    if (std::fabs(p.lat - 14) < 1e-9 && std::fabs(p.lon - 20) < 1e-6) spikeKept = true;
  EXPECT_TRUE(spikeKept);
  // The spike takes a point the other ring does not need, and no vertex of the source
  // lies far from what is drawn.
  EXPECT_GT(simplified[0].size(), simplified[1].size());
  geodata::EdgeSet drawn;
  for (const geodata::Polyline& line : simplified) drawn.addLine(line);
  for (const geodata::CoastLine& line : lines)
    for (const geodata::GeoPoint& p : line.points) EXPECT_LT(drawn.nearest(p.v) * geodata::earthRadiusNm, 5);
}

} // namespace
