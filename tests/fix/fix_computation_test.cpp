#include "fix/fix_computation.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/scripted_console.hpp"

namespace {

using fix::Sights;

class FixComputationTest : public testsupport::ScriptedConsole {
protected:
  void SetUp() override {
    ScriptedConsole::SetUp();
    fix::fixData = fix::FixData{};
    fix::fixData.fixDate = astro::calDateOf(2026, 6, 1);
    fix::fixData.fixTime = 0.5;
    fix::sightCount = 0;
  }
  void TearDown() override {
    fix::sightCount = 0;
    ScriptedConsole::TearDown();
  }
  static void addSight(double zn, double interceptMinutes, bool included = true) {
    fix::Sight& s = Sights[++fix::sightCount];
    s = fix::Sight{};
    s.obsNo = fix::sightCount;
    s.Zn = zn;
    s.intercept = interceptMinutes;
    s.included = included;
    s.obsDate = fix::fixData.fixDate;
    s.obsTime = fix::fixData.fixTime;
  }
};

TEST_F(FixComputationTest, TwoPerpendicularSights) {
  addSight(0, 6);
  addSight(90, 3);
  for (double lat : {0.0, 60.0}) {
    fix::fixData.FixLat = lat;
    fix::fixData.FixLong = 0;
    fix::fixData.iterate = true;
    double shift = 0;
    fix::fixStep(fix::fixData, shift);
    const fix::FixSums s = fix::lastFixSums();
    EXPECT_NEAR(s.A, 1, 1e-12);
    EXPECT_NEAR(s.B, 0, 1e-12);
    EXPECT_NEAR(s.C, 1, 1e-12);
    EXPECT_NEAR(s.G, 1, 1e-12);
    EXPECT_NEAR(s.D, 0.1, 1e-12);
    EXPECT_NEAR(s.E, 0.05, 1e-12);
    EXPECT_NEAR(fix::fixData.FixLat, lat + 0.1, 1e-12);
    EXPECT_NEAR(fix::fixData.FixLong, lat == 0 ? 0.05 : 0.1, 1e-12);
    EXPECT_NEAR(shift, 6.708, 0.001);
    EXPECT_EQ(fix::fixData.posError, fix::noStandardError) << "two sights give no standard error";
  }
}

TEST_F(FixComputationTest, ThreeSightsAtEqualSpacing) {
  addSight(0, 1);
  addSight(120, 1);
  addSight(240, 1);
  fix::fixData.iterate = true;
  double shift = 0;
  fix::fixStep(fix::fixData, shift);
  EXPECT_NEAR(fix::fixData.FixLat, 0, 1e-12);
  EXPECT_NEAR(fix::fixData.FixLong, 0, 1e-12);
  EXPECT_NEAR(fix::lastFixSums().F, 3.0 / 3600, 1e-15);
  EXPECT_NEAR(fix::fixData.posError, 1.732, 0.001);
  EXPECT_NEAR(fix::fixData.latError, 1.414, 0.001);
  EXPECT_NEAR(fix::fixData.longError, 1.414, 0.001);
}

TEST_F(FixComputationTest, ExcludedSightsAndNoSights) {
  addSight(0, 6);
  addSight(90, 3, false);
  fix::fixData.iterate = true;
  double shift = 99;
  fix::fixStep(fix::fixData, shift);
  EXPECT_EQ(shift, 0) << "one included line: G = 0, nothing moves";
  EXPECT_EQ(fix::fixData.FixLat, 0);
  EXPECT_EQ(fix::lastFixSums().n, 1);
}

TEST_F(FixComputationTest, LinesThatMeetExactlyGiveAZeroErrorNotANaN) {
  // Three lines through one point: res is zero, or a hair below it by rounding.
  addSight(30, 0.3);
  addSight(150, 0.3);
  addSight(270, 0.3);
  fix::fixData.iterate = true;
  double shift = 0;
  fix::fixStep(fix::fixData, shift);
  EXPECT_TRUE(std::isfinite(fix::fixData.posError));
  EXPECT_GE(fix::fixData.posError, 0);
}

struct SpreadCase {
  std::vector<double> azimuths;
  bool enough;
  double range;
};

TEST_F(FixComputationTest, AzimuthSpread) {
  const SpreadCase cases[] = {
      {{10, 200}, false, 10},  {{170, 10}, false, 20},   {{170, 15}, false, 25}, {{170, 20}, true, 30},
      {{0, 90}, true, 90},     {{45, 50, 60}, false, 15}, {{45, 50, 80}, true, 35}, {{5, 175, 100}, true, 0},
  };
  for (const SpreadCase& c : cases) {
    platform::resetTextScreen();
    fix::sightCount = 0;
    for (double z : c.azimuths) addSight(z, 0, false); // excluded sights count here too
    EXPECT_EQ(fix::azimuthSpread(), c.enough);
    if (!c.enough) {
      EXPECT_NEAR(fix::azimuthRange(), c.range, 1e-9);
      EXPECT_NE(row(1).find("Azimuth range"), std::string::npos);
    }
  }
  platform::resetTextScreen();
  fix::sightCount = 0;
  addSight(10, 0);
  EXPECT_FALSE(fix::azimuthSpread());
  EXPECT_EQ(row(1), "") << "a single sight writes no range line";
}

// A fix that goes out of range near the pole: its diagnostics are lines of the report and
// the pause after them says which key goes on. Keys typed there are taken as the key that
// goes on, not read as a line that echoes them and waits for Enter.
TEST_F(FixComputationTest, AStepOutOfRangeIsShownAndWaitsForOneKeySayingSo) {
  fix::fixData.DRLat = fix::fixData.FixLat = 89.99;
  fix::fixData.DRLong = fix::fixData.FixLong = 0;
  fix::fixData.iterate = true;
  for (double gha : {0.0, 90.0}) {
    addSight(0, 0);
    fix::Sight& s = Sights[fix::sightCount];
    s.GHA = gha;
    s.Dec = 0;
    s.Ho = 10; // ten degrees above where the body stands: a wild intercept
    s.sightType = fix::starSight;
    s.bodyCode = 11;
  }
  const fix::FixSolution solved = fix::solveFix(fix::fixData, fix::fixSights());
  EXPECT_FALSE(solved.sound());
  EXPECT_EQ(solved.fault().rfind("a step of the fix went out of range (", 0), 0u) << solved.fault();

  keys("123\r");
  fix::runFixProcedure(fix::FixProcedure::rework);
  std::string screen;
  for (int r = 1; r <= platform::screenRows; ++r) screen += row(r) + "\n";
  EXPECT_NE(screen.find("out of range"), std::string::npos) << screen;
  EXPECT_NE(screen.find("  The fix above may be wrong. Press a key to go on"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("123"), std::string::npos) << "the keys are not echoed\n" << screen;
}

} // namespace
