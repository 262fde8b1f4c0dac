#include "fix/sight_reduction.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/catalogue_records.hpp"
#include "support/scripted_console.hpp"

namespace {

using fix::FixData;
using fix::Sight;

class SightReductionTest : public testsupport::ScriptedConsole {
protected:
  static Sight sightOf(double gha, double dec) {
    Sight s;
    s.sightType = fix::starSight;
    s.bodyCode = 20;
    s.GHA = gha;
    s.Dec = dec;
    s.obsDate = astro::calDateOf(2026, 6, 1);
    s.obsTime = 0.5;
    return s;
  }
  static FixData fixAt(double lat, double lon) {
    FixData f;
    f.fixDate = astro::calDateOf(2026, 6, 1);
    f.fixTime = 0.5;
    f.FixLat = lat;
    f.FixLong = lon;
    return f;
  }
};

struct AltAzCase {
  const char* name;
  double gha, dec, lat, lon;
  double hc, zn;
};

TEST_F(SightReductionTest, AltitudeAndAzimuth) {
  const AltAzCase cases[] = {
      {"zenith", 0, 0, 0, 0, 90, 0},
      {"due south on the meridian", 10, 20, 50, -10, 60, 180},
      {"due north on the meridian", 0, 60, 20, 0, 50, 0},
      {"east of the meridian", 300, 0, 0, 0, 30, 90},
      {"west of the meridian", 45, 0, 0, 0, 45, 270},
  };
  for (const AltAzCase& c : cases) {
    Sight s = sightOf(c.gha, c.dec);
    fix::calcAltAz(s, c.lat, c.lon);
    EXPECT_NEAR(s.Hc, c.hc, 1e-9) << c.name;
    EXPECT_NEAR(s.Zn, c.zn, 1e-9) << c.name;
  }
}

TEST_F(SightReductionTest, NegativeAltitudeIsReportedAndKept) {
  astro::almanac[20].name = "Procyon";
  Sight s = sightOf(180, 0);
  fix::calcAltAz(s, 0, 0);
  EXPECT_NEAR(s.Hc, -90, 1e-9);
  EXPECT_EQ(row(1), "  Negative Calc Altitude for Procyon");
}

TEST_F(SightReductionTest, SightRunOnToTheFix) {
  // Two hours before the fix at 6 knots on course 000: reduced 12' south of FixLat.
  FixData f = fixAt(40, -20);
  f.speed = 6;
  f.course = 0;
  Sight s = sightOf(20, 40);
  s.obsTime = 0.5 - 2.0 / 24;
  s.Ho = 0;
  fix::reduceSight(f, s);
  Sight atRunPosition = sightOf(20, 40);
  fix::calcAltAz(atRunPosition, 40 - 0.2, -20);
  EXPECT_NEAR(s.Hc, atRunPosition.Hc, 1e-9);
  EXPECT_NEAR(s.intercept, -atRunPosition.Hc * 60, 1e-6);

  // Course 090: the longitude is run by dist / cos(lat).
  f.course = 90;
  fix::reduceSight(f, s);
  Sight east = sightOf(20, 40);
  fix::calcAltAz(east, 40, -20 - 0.2 / std::cos(40 * 3.14159265358979 / 180));
  EXPECT_NEAR(s.Hc, east.Hc, 1e-6);

  // At the pole the longitude is not run.
  FixData pole = fixAt(90, 0);
  pole.speed = 6;
  pole.course = 90;
  Sight p = sightOf(20, 40);
  p.obsTime = 0.5 - 2.0 / 24;
  fix::reduceSight(pole, p);
  Sight still = sightOf(20, 40);
  fix::calcAltAz(still, 90, 0);
  EXPECT_NEAR(p.Hc, still.Hc, 1e-9);
}

TEST_F(SightReductionTest, MoreThanTwelveHoursIsReportedAndReduced) {
  FixData f = fixAt(10, 10);
  Sight s = sightOf(0, 10);
  s.obsTime = 0;
  s.obsDate = astro::calDateOf(2026, 5, 31);
  fix::reduceSight(f, s);
  EXPECT_EQ(row(1), "  Fix time and Obs time differ by more than 12 hrs");
  EXPECT_TRUE(std::isfinite(s.intercept));
}

TEST_F(SightReductionTest, PoleStarGivesALatitudeAndNeverJoinsTheFix) {
  Sight s = sightOf(0, 0.7);
  s.sightType = fix::circumpolarSight;
  s.bodyCode = 68;
  s.Ho = 45; // LHA 0: the pole star below the pole by its polar distance
  s.included = true;
  FixData f = fixAt(45.7, 0);
  fix::reduceSight(f, s);
  EXPECT_FALSE(s.included);
  double lat = 0;
  fix::poleStarLatitude(s, 0, lat);
  EXPECT_NEAR(lat, 45 - 0.7, 1e-12);
  EXPECT_NEAR(s.Zn, 0, 1e-12);
  EXPECT_NEAR(s.intercept, 60 * (44.3 - 45.7), 1e-9) << "minutes of arc, against FixLat";

  s.bodyCode = 69;
  fix::poleStarLatitude(s, 0, lat);
  EXPECT_NEAR(lat, -(45 - 0.7), 1e-12);
  EXPECT_NEAR(s.Zn, 180, 1e-12);
}

TEST_F(SightReductionTest, ComputedEphemerisBySightType) {
  astro::almanac[1].name = "Sun";
  Sight sun = sightOf(0, 0);
  sun.sightType = fix::sunUpperLimb;
  sun.bodyCode = 1;
  keys("\r"); // no almanac data
  fix::getEphemeris(sun);
  EXPECT_LT(sun.SD, 0) << "upper limb";
  EXPECT_NEAR(sun.SD, -0.27, 0.01);
  EXPECT_EQ(sun.HP, 0.0024);
  EXPECT_EQ(row(1), "  Do you want to enter the Almanac data  No");
}

} // namespace

namespace {

// The pole star has no almanac entry: asking for one is answered on the screen and the
// computed figures are used; the session goes on.
TEST_F(SightReductionTest, PoleStarRefusesAlmanacDataAndGoesOn) {
  astro::almanac[68].name = "Polaris";
  Sight pole = sightOf(0, 0);
  pole.sightType = fix::circumpolarSight;
  pole.bodyCode = 68;
  keys("y");
  fix::getEphemeris(pole);
  EXPECT_EQ(platform::keysWaiting(), 0u);
  EXPECT_EQ(row(1), "  Do you want to enter the Almanac data  Yes");
  EXPECT_EQ(row(2), "  No almanac data for the pole star: its figures are computed");
  EXPECT_EQ(pole.HP, 0);
}

} // namespace
