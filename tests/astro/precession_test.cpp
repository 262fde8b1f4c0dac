#include "astro/precession.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/almanac_constants.hpp"
#include "support/core_lines.hpp"

namespace {

class PrecessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved = astro::constants;
    astro::constants.catalogueEpoch = 2461041.5; // 2026 January 1, 0h
    astro::precessionRates();
    testsupport::captureCoreLines();
  }
  void TearDown() override {
    astro::constants = saved;
    astro::precessionRates();
  }
  astro::AlmanacConstants saved;
  const double epochDay = 2461041.5 - 2451545.0;
};

TEST_F(PrecessionTest, AccumulatedAnglesFromJ2000) {
  double m = 1, n = 1;
  astro::precessionAngles(0, m, n);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(n, 0);
  astro::precessionAngles(36525, m, n);
  EXPECT_NEAR(m, 1.2812323 + 0.0003879 + 0.0000101, 1e-12);
  EXPECT_NEAR(n, 0.556753 - 0.0001185 - 0.0000116, 1e-12);
  // The rates are a year's change about the epoch: about 46.1" and 20.0" a year.
  EXPECT_NEAR(astro::annualPrecession.m * 3600, 46.13, 0.01);
  EXPECT_NEAR(astro::annualPrecession.n * 3600, 20.04, 0.01);
}

TEST_F(PrecessionTest, StarOnTheEquatorAtZeroHours) {
  double dAlpha = 0, dDelta = 0;
  astro::starPrecession(epochDay + 3 * 365.25, 0, 0, dAlpha, dDelta);
  EXPECT_NEAR(dAlpha, astro::annualPrecession.m * 3, 1e-12);
  EXPECT_NEAR(dDelta, astro::annualPrecession.n * 3, 1e-12);
  astro::starPrecession(epochDay, 123, 45, dAlpha, dDelta);
  EXPECT_EQ(dAlpha, 0);
  EXPECT_EQ(dDelta, 0);
  EXPECT_TRUE(testsupport::coreLines().empty());
}

TEST_F(PrecessionTest, OutdatedWarningBeyondTenYearsEitherSide) {
  struct Case {
    double years;
    bool warns;
  };
  const Case cases[] = {{10, false}, {-10, false}, {10.01, true}, {-10.01, true}, {0, false}};
  for (const Case& c : cases) {
    testsupport::coreLines().clear();
    double dAlpha = 0, dDelta = 0;
    astro::starPrecession(epochDay + c.years * 365.25, 80, 20, dAlpha, dDelta);
    EXPECT_EQ(testsupport::coreLines().size(), c.warns ? 1u : 0u) << c.years;
    if (c.warns) {
      EXPECT_EQ(testsupport::coreLines()[0], "Precession formula Outdated\a");
    }
    EXPECT_TRUE(std::isfinite(dAlpha)) << "the extrapolation is still returned";
  }
}

TEST_F(PrecessionTest, EarthVelocityAndAberration) {
  // Find a day when the Sun's true longitude is 90 degrees (June solstice 2026).
  double d = 9668; // about 2026 June 21
  for (int i = 0; i < 20; ++i) d -= (astro::sunTrueLongitude(d) - 90) / 0.9856;
  double x, y, z;
  astro::earthVelocity(d, x, y, z);
  EXPECT_NEAR(x, 0.0172, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
  EXPECT_NEAR(z, 0, 1e-9);
  double dAlpha, dDelta;
  astro::starAberration(d, 0, 0, dAlpha, dDelta);
  EXPECT_NEAR(dAlpha, 0, 1e-9) << "velocity along x, star on the x axis: no displacement";
  astro::starAberration(d, 90, 0, dAlpha, dDelta);
  EXPECT_NEAR(dAlpha, -0.0172 * 57.2957795131 / 173.14, 1e-9);
}

TEST_F(PrecessionTest, StarsAtThePoleStayFinite) {
  double dAlpha, dDelta;
  astro::starPrecession(epochDay + 365, 30, 90, dAlpha, dDelta);
  EXPECT_TRUE(std::isfinite(dAlpha));
  astro::starAberration(epochDay, 30, 90, dAlpha, dDelta);
  EXPECT_TRUE(std::isfinite(dAlpha));
  EXPECT_TRUE(std::isfinite(dDelta));
}

TEST_F(PrecessionTest, HalfStepIsHalfTheAccumulatedPrecession) {
  double m, n;
  astro::precessionAngles(9000, m, n);
  double aHalf, dHalf;
  astro::precessionHalfStep(9000, 0, 0, aHalf, dHalf);
  EXPECT_NEAR(aHalf, m * 3.14159265358979 / 360, 1e-12);
  EXPECT_NEAR(dHalf, n * std::cos(aHalf) * 3.14159265358979 / 360, 1e-12);
}

} // namespace
