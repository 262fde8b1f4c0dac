// The sky view checked against an independent sky: the program draws its chart and
// saves it with F10; ERFA says where the stars, the Sun and the Moon really stand, and
// the chart's projection says where on the picture that is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "e2e/chart_session.hpp"
#include "e2e/korvanix_run.hpp"
#include "e2e/sky_reference.hpp"
#include "e2e/x_display.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr double pi = 3.14159265358979323846;
constexpr uint32_t white = 0xFFFFFF, yellow = 0xFFFF55, lightGrey = 0xAAAAAA, lightCyan = 0x55FFFF;

testing::AssertionResult savedPicture(const KorvanixRun& run, int number, RgbPicture& picture) {
  return savedPicture(run.workingDirectory() + "/korvanix-chart-" + std::to_string(number) + ".png", picture);
}

// The centre of a star disc near (x, y): the mean of the points within `reach` whose
// plus sign of five pixels is all in the star colour; false when there is none.
bool discCentre(const RgbPicture& p, double x, double y, int reach, double& cx, double& cy) {
  double sx = 0, sy = 0;
  int n = 0;
  const int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
  for (int py = y0 - reach; py <= y0 + reach; ++py)
    for (int px = x0 - reach; px <= x0 + reach; ++px) {
      if (px < 1 || py < 1 || px >= p.width - 1 || py >= p.height - 1) continue;
      if (p.at(px, py) == white && p.at(px - 1, py) == white && p.at(px + 1, py) == white &&
          p.at(px, py - 1) == white && p.at(px, py + 1) == white)
        sx += px, sy += py, ++n;
    }
  if (n == 0) return false;
  cx = sx / n;
  cy = sy / n;
  return true;
}

int colourWithin(const RgbPicture& p, double x, double y, int radius, uint32_t colour) {
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
      if (dx * dx + dy * dy <= radius * radius && px >= 0 && py >= 0 && px < p.width && py < p.height)
        n += p.at(px, py) == colour;
    }
  return n;
}

// The navigational stars by brightness, as the catalogue source gives them.
std::vector<int> starsByBrightness() {
  std::vector<int> numbers;
  for (int n = 1; n <= 57; ++n) numbers.push_back(n);
  std::stable_sort(numbers.begin(), numbers.end(), [](int a, int b) {
    return sky::navigationalStarMagnitude(a) < sky::navigationalStarMagnitude(b);
  });
  return numbers;
}

const sky::Atmosphere air{};

// The largest offset of a star from where ERFA puts it, over the checks of a test.
double worstOffset = 0;
int starChecks = 0;

// The ten brightest navigational stars above 10 degrees stand within 2 pixels of where
// ERFA and the projection put them; returns how many were on the chart.
int checkBrightestStars(const RgbPicture& picture, const View& view, const sky::Place& place,
                        const sky::Instant& when, const std::string& what) {
  int checked = 0, above = 0;
  for (int number : starsByBrightness()) {
    const sky::Seen seen = sky::navigationalStar(number, place, when, air);
    if (seen.altitude < 10) continue;
    if (++above > 10) break;
    double x = 0, y = 0;
    if (!projectSky(view, seen.altitude, seen.azimuth, x, y)) continue;
    if (x < 8 || x > 631 || y < skyChartTop + 8 || y > skyChartTop + skyChartHeight - 8) continue;
    double cx = 0, cy = 0;
    const std::string star = sky::navigationalStarName(number);
    if (!discCentre(picture, x, y, 5, cx, cy)) {
      ADD_FAILURE() << what << ": no disc for " << star << " near " << x << ", " << y;
      continue;
    }
    worstOffset = std::max(worstOffset, std::hypot(cx - x, cy - y));
    ++starChecks;
    EXPECT_LE(std::hypot(cx - x, cy - y), 2.0) << what << ": " << star << " at " << cx << ", " << cy
                                               << " where ERFA puts it at " << x << ", " << y;
    ++checked;
  }
  return checked;
}

// Keys for the chart, then F10; the picture saved as number `n`.
testing::AssertionResult saveAfter(const KorvanixRun& run, std::initializer_list<std::string> keys, int n,
                                   RgbPicture& picture) {
  // One key at a time: drawing the chart discards the keys that wait.
  const TerminalSession& t = run.terminal();
  for (const std::string& key : keys) {
    t.keys({key});
    std::this_thread::sleep_for(200ms);
  }
  std::this_thread::sleep_for(300ms);
  t.keys({"F10"});
  return savedPicture(run, n, picture);
}

struct SkyRun {
  KorvanixRun run;
  testing::AssertionResult open(bool allStars, const SkyQuery& q) {
    Launch launch;
    launch.environment = {"KORVANIX_GRAPHICS=terminal"};
    if (auto r = run.useCommittedData(); !r) return r;
    return startWithSkyViewInTerminal(run, launch, allStars, q);
  }
};

// A March night at 50 N 0 E with a waxing gibbous Moon in the south.
const SkyQuery marchNight{50, 0, 1, 3, 2026, 22, 0};
const sky::Place marchPlace{50, 0};
const sky::Instant marchInstant{2026, 3, 1, 22, 0, 0};
const std::initializer_list<std::string> turnSouth = {"Right", "Right", "Right", "Right", "Right",
                                                      "Right", "Right", "Right", "Right", "Space"};

TEST(SkyViewOnTheSky, BrightestStarsStandWhereErfaPutsThemAfterTurnsAndZooms) {
  for (bool allStars : {false, true}) {
    SCOPED_TRACE(allStars ? "all stars" : "navigational");
    SkyRun r;
    ASSERT_TRUE(r.open(allStars, marchNight));
    RgbPicture picture;
    // The reset view looks north; the grid's spacing makes the rotation step 20, so nine
    // turns face south, where most of the bright stars stand tonight.
    ASSERT_TRUE(saveAfter(r.run, {}, 1, picture));
    EXPECT_GE(checkBrightestStars(picture, {"north", 0, 90, 90}, marchPlace, marchInstant, "north"), 1);
    ASSERT_TRUE(saveAfter(r.run, turnSouth, 2, picture));
    EXPECT_GE(checkBrightestStars(picture, {"south", 180, 90, 90}, marchPlace, marchInstant, "south"), 6);
    ASSERT_TRUE(saveAfter(r.run, {"Right", "Space"}, 3, picture));
    EXPECT_GE(checkBrightestStars(picture, {"turned", 200, 90, 90}, marchPlace, marchInstant, "turned"), 6);
    ASSERT_TRUE(saveAfter(r.run, {"a", "Space"}, 4, picture));
    EXPECT_GE(checkBrightestStars(picture, {"zoomed", 200, 67, 45}, marchPlace, marchInstant, "zoomed"), 2);
    ASSERT_TRUE(saveAfter(r.run, {"s", "s", "Space"}, 5, picture));
    EXPECT_GE(checkBrightestStars(picture, {"whole sky", 200, 180, 180}, marchPlace, marchInstant, "whole sky"), 9);
    r.run.terminal().keys({"Escape"});
  }
  std::printf("%d star positions checked, the worst %.2f pixels from ERFA's\n", starChecks, worstOffset);
}

// The Moon's phase class from its elongation, as the chart classes it.
int phaseClass(double elongation) {
  const int e = static_cast<int>(std::lround(elongation));
  return e <= 10 ? 0 : e <= 49 ? 1 : e <= 79 ? 2 : e <= 110 ? 3 : e <= 159 ? 4 : 5;
}

double separation(const sky::Seen& a, const sky::Seen& b) {
  const double d = pi / 180;
  const double c = std::sin(a.altitude * d) * std::sin(b.altitude * d) +
                   std::cos(a.altitude * d) * std::cos(b.altitude * d) * std::cos((a.azimuth - b.azimuth) * d);
  return std::acos(std::clamp(c, -1.0, 1.0)) / d;
}

// The share of the Moon's disc (radius 17) drawn lit, near where ERFA puts it (the
// chart draws the Moon from the Earth's centre: up to a degree off, 5 pixels).
double litShare(const RgbPicture& p, double x, double y) {
  int best = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) best = std::max(best, colourWithin(p, x + dx, y + dy, 17, lightGrey));
  return best / (pi * 17.5 * 17.5);
}

void expectPhaseDrawn(const RgbPicture& picture, const View& view, const sky::Place& place, const sky::Instant& when) {
  const sky::Seen moon = sky::moon(place, when, air), sun = sky::sun(place, when, air);
  double x = 0, y = 0;
  ASSERT_TRUE(projectSky(view, moon.altitude, moon.azimuth, x, y)) << "the Moon is on the chart";
  const int phase = phaseClass(separation(moon, sun));
  // The lit share of each class, from new (the outline alone) to full.
  const double low[] = {0.05, 0.1, 0.25, 0.42, 0.58, 0.9}, high[] = {0.3, 0.35, 0.45, 0.58, 0.92, 1.1};
  const double share = litShare(picture, x, y);
  EXPECT_GE(share, low[phase]) << "phase class " << phase;
  EXPECT_LE(share, high[phase]) << "phase class " << phase;
}

TEST(SkyViewOnTheSky, MoonByNightAndSunAndMoonByDay) {
  {
    SkyRun r;
    ASSERT_TRUE(r.open(false, marchNight));
    RgbPicture picture;
    ASSERT_TRUE(saveAfter(r.run, {}, 1, picture)); // the grid makes the step 20
    // Turn to the south: nine steps of 20.
    ASSERT_TRUE(saveAfter(r.run, turnSouth, 2, picture));
    expectPhaseDrawn(picture, {"south", 180, 90, 90}, marchPlace, marchInstant);
    r.run.terminal().keys({"Escape"});
  }
  // A midsummer afternoon at 50 N: the Sun in the south-west and a young Moon in the
  // south-east.
  const sky::Place place{50, 0};
  const sky::Instant afternoon{2026, 6, 21, 16, 0, 0};
  SkyRun r;
  ASSERT_TRUE(r.open(false, SkyQuery{50, 0, 21, 6, 2026, 16, 0}));
  RgbPicture picture;
  ASSERT_TRUE(saveAfter(r.run, {}, 1, picture));
  ASSERT_TRUE(saveAfter(r.run, turnSouth, 2, picture));
  const View south{"south", 180, 90, 90};
  const sky::Seen sun = sky::sun(place, afternoon, air);
  double x = 0, y = 0;
  ASSERT_TRUE(projectSky(south, sun.altitude, sun.azimuth, x, y));
  EXPECT_GT(colourWithin(picture, x, y, 17, yellow), 850) << "a filled disc in the Sun colour";
  EXPECT_EQ(picture.at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))), yellow);
  EXPECT_EQ(picture.at(20, skyChartTop + 25), 0x5555FFu) << "the day sky";
  expectPhaseDrawn(picture, south, place, afternoon);
  r.run.terminal().keys({"Escape"});
}

TEST(SkyViewOnTheSky, CrossHairFindsSirius) {
  SkyRun r;
  ASSERT_TRUE(r.open(false, marchNight));
  const TerminalSession& t = r.run.terminal();
  RgbPicture picture;
  ASSERT_TRUE(saveAfter(r.run, turnSouth, 1, picture));
  const View south{"south", 180, 90, 90};
  int sirius = 0;
  for (int n = 1; n <= 57; ++n)
    if (sky::navigationalStarName(n) == "Sirius") sirius = n;
  ASSERT_NE(sirius, 0);
  const sky::Seen seen = sky::navigationalStar(sirius, marchPlace, marchInstant, air);
  double x = 0, y = 0;
  ASSERT_TRUE(projectSky(south, seen.altitude, seen.azimuth, x, y));
  EXPECT_EQ(colourWithin(picture, x + 14, y + 3, 8, lightCyan), 0) << "no name before the cross-hair";
  // The cross-hair starts at (319, 210) of the chart and moves 10 pixels a key; stop
  // a few pixels short of the star and let the search find it.
  const int right = static_cast<int>((x - 319) / 10), down = static_cast<int>((y - skyChartTop - 210) / 10);
  t.keys({"."});
  for (int i = 0; i < std::abs(right); ++i) t.keys({right > 0 ? "Right" : "Left"});
  for (int i = 0; i < std::abs(down); ++i) t.keys({down > 0 ? "Down" : "Up"});
  t.keys({"Enter"});
  t.keys({"Space"});
  ASSERT_TRUE(saveAfter(r.run, {}, 2, picture));
  EXPECT_GT(colourWithin(picture, x + 20, y + 3, 16, lightCyan), 20) << "Sirius is named beside the star";
  // The designation box, lower right: the name, and the Greek letter with the genitive.
  int name = 0, designation = 0;
  for (int py = 414; py <= 435; ++py)
    for (int px = 471; px <= 637; ++px) {
      name += picture.at(px, py) == lightCyan;
      designation += picture.at(px, py) == lightGrey;
    }
  EXPECT_GT(name, 30);
  EXPECT_GT(designation, 80) << "\"Alp Canis Majoris\" and more ink than the name";
  t.keys({"Escape"});
}

} // namespace
} // namespace e2e
