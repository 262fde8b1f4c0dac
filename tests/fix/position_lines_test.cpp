// The lines a navigator plots from the DR and the error ellipse of the fix: the azimuth
// and intercept against ERFA's horizon coordinates, the run to the fix time, and the
// ellipse against the covariance it stands for.
#include "fix/position_lines.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <erfa.h>
#include <erfam.h>

namespace {

using fix::FixData;
using fix::Sight;

FixData drAt(double lat, double lon) {
  FixData f;
  f.fixDate = astro::calDateOf(2026, 3, 11);
  f.fixTime = 19.0 / 24;
  f.DRLat = f.FixLat = lat;
  f.DRLong = f.FixLong = lon;
  return f;
}

Sight starAt(double gha, double dec, double ho, double minutesBeforeFix = 0) {
  Sight s;
  s.sightType = fix::starSight;
  s.bodyCode = 20;
  s.GHA = gha;
  s.Dec = dec;
  s.Ho = ho;
  s.obsDate = astro::calDateOf(2026, 3, 11);
  s.obsTime = 19.0 / 24 - minutesBeforeFix / 1440;
  s.included = true;
  return s;
}

// ERFA's altitude and azimuth of a body seen from a place (degrees).
void erfaAltAz(double gha, double dec, double lat, double lon, double& alt, double& az) {
  double a = 0, e = 0;
  eraHd2ae((gha + lon) * ERFA_DD2R, dec * ERFA_DD2R, lat * ERFA_DD2R, &a, &e);
  alt = e * ERFA_DR2D;
  az = a * ERFA_DR2D;
}

TEST(PositionLines, AzimuthAndInterceptFromTheDrAgreeWithErfa) {
  struct Case {
    const char* name;
    double drLat, drLong, gha, dec, hoLessHc; // hoLessHc: minutes of arc
  } cases[] = {
      {"North Atlantic, a star to the east", 36.28, -14.47, 310.95, 11.84, 2.5},
      {"the same star, observed below the computed", 36.28, -14.47, 310.95, 11.84, -3.1},
      {"southern ocean, a star to the south-west", -52.0, 141.5, 190.0, -60.0, 0.7},
      {"the equator, a star due north", 0.0, 0.0, 0.0, 40.0, 1.0},
      {"across the date line", 10.0, 179.9, 185.0, 20.0, -0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double alt = 0, az = 0;
    erfaAltAz(c.gha, c.dec, c.drLat, c.drLong, alt, az);
    FixData f = drAt(c.drLat, c.drLong);
    // The fix itself has moved on from the DR: the lines stay laid off from the DR.
    f.FixLat += 0.2;
    f.FixLong -= 0.3;
    const fix::PlotLine l = fix::plotLineFromDr(f, starAt(c.gha, c.dec, alt + c.hoLessHc / 60));
    EXPECT_NEAR(l.azimuth, az, 1e-7);
    EXPECT_NEAR(l.intercept, c.hoLessHc, 1e-7);
    EXPECT_DOUBLE_EQ(l.advancedMiles, 0);
    EXPECT_TRUE(l.included);
  }
}

TEST(PositionLines, SightsAtOtherTimesAreRunToTheFixTime) {
  // 12 knots on 090: a sight 30 minutes before the fix is reduced from 6 miles west of
  // the DR and its line advanced; one 30 minutes after from 6 miles east, retarded.
  FixData f = drAt(40, -20);
  f.speed = 12;
  f.course = 90;
  const double sixMilesOfLongitude = 6.0 / (60 * std::cos(40 * ERFA_DD2R));
  for (double minutesBefore : {30.0, -30.0}) {
    SCOPED_TRACE(minutesBefore);
    const double ranLong = -20 - (minutesBefore > 0 ? 1 : -1) * sixMilesOfLongitude;
    double alt = 0, az = 0;
    erfaAltAz(300, 25, 40, ranLong, alt, az);
    const fix::PlotLine l = fix::plotLineFromDr(f, starAt(300, 25, alt, minutesBefore));
    EXPECT_NEAR(l.azimuth, az, 1e-6);
    EXPECT_NEAR(l.intercept, 0, 1e-6);
    EXPECT_NEAR(l.advancedMiles, minutesBefore > 0 ? 6 : -6, 1e-6);
  }
}

TEST(PositionLines, ThePoleStarLineIsNeverInTheFix) {
  Sight polaris = starAt(100, 0.7, 40.5); // a pole star keeps its polar distance
  polaris.sightType = fix::circumpolarSight;
  polaris.bodyCode = 68;
  const fix::PlotLine l = fix::plotLineFromDr(drAt(40, -20), polaris);
  EXPECT_FALSE(l.included);
  EXPECT_NEAR(std::cos(l.azimuth * ERFA_DD2R), 1, 0.001) << "nearly due north";
}

// The covariance of the fix's north and east offsets the ellipse must stand for.
struct Covariance {
  double nn = 0, ne = 0, ee = 0;
};
Covariance covarianceOf(const Sight* s, int n, double sigma) {
  double a = 0, b = 0, c = 0;
  for (int k = 0; k < n; ++k) {
    if (!s[k].included) continue;
    const double z = s[k].Zn * ERFA_DD2R;
    a += std::cos(z) * std::cos(z);
    b += std::cos(z) * std::sin(z);
    c += std::sin(z) * std::sin(z);
  }
  const double g = a * c - b * b, s2 = sigma * sigma;
  return {s2 * c / g, -s2 * b / g, s2 * a / g};
}

TEST(PositionLines, TheErrorEllipseIsTheFixsCovariance) {
  struct Case {
    const char* name;
    double zn[5];
    bool included[5];
    double sigma;
  } cases[] = {
      {"three stars 120 degrees apart", {0, 120, 240, 0, 0}, {true, true, true, false, false}, 1.2},
      {"a narrow fan to the east", {80, 90, 100, 0, 0}, {true, true, true, false, false}, 0.5},
      {"four unevenly, one left out", {10, 70, 200, 300, 45}, {true, true, true, true, false}, 0.8},
      {"a fan to the north-east", {30, 45, 60, 75, 0}, {true, true, true, true, false}, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sight sights[5];
    for (int k = 0; k < 5; ++k) {
      sights[k].Zn = c.zn[k];
      sights[k].included = c.included[k];
    }
    FixData f = drAt(36, -14);
    f.posError = c.sigma;
    const fix::ErrorEllipse e = fix::fixErrorEllipse(f, sights, 5);
    ASSERT_TRUE(e.known);
    const Covariance v = covarianceOf(sights, 5, c.sigma);
    // The axes' squares are the covariance's eigenvalues, the major axis its eigenvector.
    EXPECT_NEAR(e.major * e.major + e.minor * e.minor, v.nn + v.ee, 1e-9);
    EXPECT_NEAR(e.major * e.major * e.minor * e.minor, v.nn * v.ee - v.ne * v.ne, 1e-9);
    const double n = std::cos(e.majorBearing * ERFA_DD2R), east = std::sin(e.majorBearing * ERFA_DD2R);
    EXPECT_NEAR(v.nn * n + v.ne * east, e.major * e.major * n, 1e-9);
    EXPECT_NEAR(v.ne * n + v.ee * east, e.major * e.major * east, 1e-9);
    EXPECT_GE(e.majorBearing, 0);
    EXPECT_LT(e.majorBearing, 180);
  }
}

TEST(PositionLines, TheEllipseOfEvenlySpreadLinesIsACircleAndOfAFanLiesAcrossIt) {
  Sight even[3], fan[3];
  for (int k = 0; k < 3; ++k) {
    even[k].Zn = 120 * k;
    fan[k].Zn = 80 + 10 * k;
    even[k].included = fan[k].included = true;
  }
  FixData f = drAt(36, -14);
  f.posError = 1.5;
  const fix::ErrorEllipse circle = fix::fixErrorEllipse(f, even, 3);
  EXPECT_NEAR(circle.major, 1.5 * std::sqrt(2.0 / 3), 1e-9);
  EXPECT_NEAR(circle.minor, circle.major, 1e-9);
  // Bodies all to the east fix the longitude well and the latitude badly: the long axis
  // runs north and south.
  const fix::ErrorEllipse across = fix::fixErrorEllipse(f, fan, 3);
  EXPECT_GT(across.major, 5 * across.minor);
  EXPECT_NEAR(std::fabs(std::cos(across.majorBearing * ERFA_DD2R)), 1, 1e-6);
}

TEST(PositionLines, NoEllipseWithoutAStandardErrorOrThreeIncludedLines) {
  Sight sights[4];
  for (int k = 0; k < 4; ++k) {
    sights[k].Zn = 90 * k;
    sights[k].included = k < 2;
  }
  FixData f = drAt(36, -14);
  f.posError = 1;
  EXPECT_FALSE(fix::fixErrorEllipse(f, sights, 4).known) << "two included lines";
  for (Sight& s : sights) s.included = true;
  EXPECT_TRUE(fix::fixErrorEllipse(f, sights, 4).known);
  f.posError = fix::noStandardError;
  EXPECT_FALSE(fix::fixErrorEllipse(f, sights, 4).known) << "no standard error";
  for (Sight& s : sights) s.Zn = 45;
  f.posError = 1;
  EXPECT_FALSE(fix::fixErrorEllipse(f, sights, 4).known) << "every line alike: no fix to err";
}

TEST(PositionLines, The95PercentFactorHoldsNinetyFivePercentOfABivariateNormal) {
  // P(r < k) = 1 - exp(-k^2 / 2) for a unit circular normal.
  EXPECT_NEAR(1 - std::exp(-fix::ellipse95Factor * fix::ellipse95Factor / 2), 0.95, 1e-12);
}

} // namespace
