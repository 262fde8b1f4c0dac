// Distance and bearing from the map centre against ERFA's great circles on the sphere,
// and the projection of the reset view.
#include <gtest/gtest.h>

#include <cmath>
#include <erfa.h>
#include <erfam.h>

#include "charts/map_projection.hpp"

namespace {

using namespace charts;

constexpr double degree = ERFA_DD2R;

struct Pair {
  const char* what;
  double centreLat, centreLong; // degrees
  int latHund, longHund;
};

// ERFA's separation and position angle, as nautical miles and a bearing 0 to 360.
void erfaDistanceBearing(const Pair& p, double& miles, double& bearing) {
  const double al = p.centreLong * degree, ap = p.centreLat * degree;
  const double bl = p.longHund / 100.0 * degree, bp = p.latHund / 100.0 * degree;
  miles = eraSeps(al, ap, bl, bp) / degree * 60;
  bearing = eraAnp(eraPas(al, ap, bl, bp)) / degree;
}

double bearingDifference(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

TEST(DistanceBearing, AgreesWithErfaOnTheSphere) {
  const Pair pairs[] = {
      {"New York from off Ushant", 50, -4, 4071, -7401},
      {"same meridian, north", 50, -4, 6000, -400},
      {"same meridian, south across the equator", 50, -4, -3000, -400},
      {"the north pole", 50, -4, 9000, 12000},
      {"the south pole", 50, -4, -9000, -400},
      {"from the north pole", 90, 0, 4500, 9000},
      {"from the north pole, west", 90, 30, 1000, -6000},
      {"from the south pole", -90, 0, -4500, 9000},
      {"across 180 degrees eastward", 10, 179, 2000, -17900},
      {"across 180 degrees westward", -35, -178.5, -3300, 17700},
      {"along the equator", 0, 0, 0, 9000},
      {"a hundredth of a degree from the antipode", 50, -4, -5000, 17599},
      {"a quarter of the earth away", 0, 0, 0, -9000},
      {"Sydney from Cape Town", -33.92, 18.42, -3387, 15121},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    double distance = 0, bearing = 0, wantDistance = 0, wantBearing = 0;
    distanceBearing(mapCentreAt(p.centreLat, p.centreLong), p.latHund, p.longHund, distance, bearing);
    erfaDistanceBearing(p, wantDistance, wantBearing);
    EXPECT_NEAR(distance, wantDistance, 1e-6);
    EXPECT_LT(bearingDifference(bearing, wantBearing), 1e-6) << bearing << " against " << wantBearing;
    EXPECT_GE(bearing, 0);
    EXPECT_LT(bearing, 360);
  }
}

TEST(DistanceBearing, OnTheCentresMeridianStraightNorthOrSouthAtSixtyMilesADegree) {
  double distance = 0, bearing = 0;
  distanceBearing(mapCentreAt(50, -4), 5250, -400, distance, bearing);
  EXPECT_DOUBLE_EQ(distance, 150);
  EXPECT_EQ(bearing, 0);
  distanceBearing(mapCentreAt(50, -4), 4675, -400, distance, bearing);
  EXPECT_NEAR(distance, 195, 1e-9);
  EXPECT_EQ(bearing, 180);
  // A centre that came through radians keeps its meridian.
  const volatile double radiansOfLongitude = -4.37 * degree;
  distanceBearing(mapCentreAt(10, radiansOfLongitude / degree), 1100, -437, distance, bearing);
  EXPECT_EQ(bearing, 0);
  EXPECT_NEAR(distance, 60, 1e-9);
}

TEST(DistanceBearing, TheAntipodeHasNoBearingAndStaysOffTheMap) {
  const MapCentre centre = mapCentreAt(50, -4);
  double distance = 0, bearing = 0;
  distanceBearing(centre, -5000, 17600, distance, bearing);
  EXPECT_EQ(distance, antipodeMiles);
  EXPECT_EQ(bearing, noBearing);
  EXPECT_FALSE(std::isnan(distance));
  // Even on a map that shows the whole earth, it is drawn nowhere.
  MapFrame whole{0, 420.0 / 21600, 319, 210, 1, 639, 420};
  int x = -1, y = -1;
  EXPECT_FALSE(projectMap(whole, bearing, distance, x, y));
  // The centre itself is at no distance.
  distanceBearing(centre, 5000, -400, distance, bearing);
  EXPECT_EQ(distance, 0);
}

TEST(ProjectMap, ResetViewHasTheCentreInTheMiddleAndThreeThousandMilesEachWay) {
  // The reset view: 3000 nautical miles to the top edge, 6000 from top to bottom.
  const MapFrame reset{0, 420.0 / 6000, 319, 210, 1, 639, 420};
  struct Case {
    double bearing, distance;
    bool onChart;
    int x, y;
  };
  const Case cases[] = {
      {0, 0, true, 319, 210},     {0, 2990, true, 319, 1},      {0, 3000, false, 0, 0},
      {180, 2990, true, 319, 419}, {180, 3000, false, 0, 0},   {90, 1000, true, 389, 210},
      {270, 1000, true, 249, 210}, {45, 1000, true, 368, 161}, {225, 4000, true, 121, 408},
      {90, 4600, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bearing << " " << c.distance);
    int x = -1, y = -1;
    ASSERT_EQ(projectMap(reset, c.bearing, c.distance, x, y), c.onChart);
    if (!c.onChart) continue;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // Turned to 090 up the chart, east is up and north to the left.
  MapFrame turned = reset;
  turned.viewAzimuth = 90;
  int x = 0, y = 0;
  ASSERT_TRUE(projectMap(turned, 90, 1000, x, y));
  EXPECT_EQ(x, 319);
  EXPECT_EQ(y, 140);
  ASSERT_TRUE(projectMap(turned, 0, 1000, x, y));
  EXPECT_EQ(x, 249);
  EXPECT_EQ(y, 210);
}

} // namespace
