/*
 * Tests the sky chart: how a direction in the sky maps to a chart pixel, how keys rotate, step and
 * zoom the view, which image each magnitude gets, how the Moon's phase is drawn and derived, and
 * the background, names, figure lines, cross-hair identification and help page. The SkyView
 * fixture saves the star, constellation and figure catalogues, the almanac constants and one sight
 * of the fix. It then blanks every position and mark, sets the observer and instant, and puts the
 * Sun below the horizon; TearDown copies all of it back. Drawing tests queue pauses, keys and a
 * final Esc, then call openSkyView, which reads them while surface capture records each picture.
 * The snapshots are read pixel by pixel in chart coordinates, where y is shifted by chartArea.top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/sky_view.hpp"
#include "console/keyboard.hpp"
#include "fix/fix_state.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/keyboard.hpp"
#include "support/chart_capture.hpp"
#include "support/screen_capture.hpp"

namespace {

using namespace charts;
using testsupport::capturedSurfaces;
using testsupport::SurfaceSnapshot;

// Record numbers are 1-based: place subtracts one to index starPositions and stars.
constexpr int sunRecord = 1, moonRecord = 2;

// A small sky of our own: every test puts the bodies it needs where it needs them and
// the catalogue goes back as it was afterwards.
class SkyView : public testsupport::ChartTest {
protected:
  // The base SetUp runs first, and the catalogues are copied before anything is blanked, so
  // TearDown can put back exactly what the program had.
  void SetUp() override {
    ChartTest::SetUp();
    // Whole arrays go into vectors, and TearDown copies them back element by element.
    savedStars.assign(std::begin(astro::stars), std::end(astro::stars));
    savedConstellations.assign(std::begin(astro::constellations), std::end(astro::constellations));
    savedFigures.assign(std::begin(astro::figureLines), std::end(astro::figureLines));
    savedConstants = astro::constants;
    savedSightCount = fix::sightCount;
    savedSight = fix::Sights[1];
    // Every position, record and mark takes its value-initialised state, so only what a test
    // places carries any data.
    for (auto& p : astro::starPositions) p = astro::StarPosition{};
    for (auto& s : astro::stars) s = astro::StarRecord{};
    for (auto& m : astro::constellationMarks) m = astro::SkyMark{};
    for (auto& m : astro::meteorMarks) m = astro::SkyMark{};
    // The record numbers the tests place (1, 11, 12 and 13) all lie within this count of 20, and
    // no meteors are drawn.
    astro::constants.starCount = 20;
    astro::constants.meteorCount = 0;
    astro::fixAvailable = false;
    // The observer, longitude and instant are fixed, so every test starts from the same sky.
    astro::chartLat = astro::radians(50);
    astro::chartLong = 0;
    astro::chartInstant = 9668.5;
    chartState.allStars = true;
    chartState.mapOnly = false;
    // This comes last so that the blanked Sun record gets its night position.
    night();
  }
  // The steps mirror SetUp. Positions were never saved, so they are blanked again. fixAvailable is
  // cleared because oneSight sets it.
  void TearDown() override {
    std::copy(savedStars.begin(), savedStars.end(), astro::stars);
    std::copy(savedConstellations.begin(), savedConstellations.end(), astro::constellations);
    std::copy(savedFigures.begin(), savedFigures.end(), astro::figureLines);
    astro::constants = savedConstants;
    fix::sightCount = savedSightCount;
    fix::Sights[1] = savedSight;
    astro::fixAvailable = false;
    for (auto& p : astro::starPositions) p = astro::StarPosition{};
    ChartTest::TearDown();
  }

  // The Sun well below the horizon: a black sky, nothing filled.
  static void night() { place(sunRecord, 0, 120, 0, -2670, false); }

  // Writes both the position and the catalogue record of one body. The constellation is narrowed
  // to uint8_t and the magnitude to int16_t, and only the name pointer is stored, so callers pass
  // string literals.
  static void place(int record, double azimuth, double zenithDist, int constellation, int magnitude,
                    bool above = true, const char* name = "") {
    astro::StarPosition& p = astro::starPositions[record - 1];
    p.azimuth = azimuth;
    p.zenithDist = zenithDist;
    p.aboveHorizon = above ? 1 : 0;
    astro::StarRecord& s = astro::stars[record - 1];
    s.constellation = static_cast<uint8_t>(constellation);
    s.magnitude = static_cast<int16_t>(magnitude);
    s.name = name;
  }

  // The sky view drawn once with these keys typed first (then Esc); the last picture.
  static SurfaceSnapshot drawnAfter(const std::string& keysBefore = "") {
    // Capture starts before any key is queued, so the first drawing is recorded too.
    testsupport::startSurfaceCapture();
    platform::pushKeyPause();
    platform::pushKeys(keysBefore);
    platform::pushKeyPause(); // a redraw discards the keys typed before it
    platform::pushKeyCode(console::keyEscape);
    // openSkyView runs until it reads the queued Esc, so the Esc must be last in the queue.
    openSkyView(true);
    EXPECT_FALSE(capturedSurfaces().empty());
    // An empty snapshot is returned when nothing was captured, so the caller never indexes an
    // empty vector; the EXPECT above reports the failure.
    return capturedSurfaces().empty() ? SurfaceSnapshot{} : capturedSurfaces().back();
  }

  // Pixels of a colour in a square around a chart point (chart coordinates).
  static int inkAround(const SurfaceSnapshot& shot, int x, int y, int half, int colour) {
    // Counts the pixels of one colour in a (2·half+1)-pixel square; half 18 covers 37 × 37 = 1369
    // pixels.
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        // Only y is offset by chartArea.top, so chart x and screen x are taken as the same.
        const int sx = x + dx, sy = y + dy + chartArea.top;
        // Points outside the 640 × 480 surface are skipped rather than read.
        if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480) n += shot.at(sx, sy) == colour;
      }
    return n;
  }

  // The chart with what the cross-hair found from where it starts, before it is left;
  // `viewKeys` set the view up first.
  static SurfaceSnapshot identifiedAtStart(const std::function<void()>& viewKeys = {}) {
    // The sequence is: the first drawing, optional view keys, '.' to start the cross-hair, Enter
    // to identify, a space to redraw, then Esc. The picture taken just before the final read,
    // second from last, is the one that still shows what was found.
    testsupport::startSurfaceCapture();
    platform::pushKeyPause();
    // The pause after the view keys makes their redraw happen before the cross-hair keys are read.
    if (viewKeys) {
      viewKeys();
      platform::pushKeyPause();
    }
    keys(".");
    platform::pushKeyCode(console::keyEnter);
    keys(" ");
    platform::pushKeyCode(console::keyEscape);
    openSkyView(true);
    const auto& shots = capturedSurfaces();
    EXPECT_GE(shots.size(), 3u);
    // At least three captures are needed for the second from last to be the identification picture
    // rather than the first drawing.
    return shots.size() >= 3 ? shots[shots.size() - 2] : SurfaceSnapshot{};
  }

  // The fix holds one sight of Vega, due north at this altitude.
  static void oneSight(double altitude) {
    // Only slot 1 of Sights is written, matching sightCount 1. Zn 0 is due north, and obsTime 0.75
    // of a day is the 18:00:00 expected later.
    astro::fixAvailable = true;
    fix::sightCount = 1;
    fix::Sights[1].obsNo = 1;
    fix::Sights[1].Zn = 0;
    fix::Sights[1].Ho = altitude;
    fix::Sights[1].bodyName = "Vega";
    fix::Sights[1].obsTime = 0.75;
  }

  // Saved copies taken in SetUp and restored in TearDown.
  std::vector<astro::StarRecord> savedStars;
  int16_t savedSightCount = 0;
  fix::Sight savedSight;
  std::vector<astro::ConstelRecord> savedConstellations;
  std::vector<int16_t> savedFigures;
  astro::AlmanacConstants savedConstants;
};

// The reset view looks north over altitudes 0 to 90. The cases fit a scale of 420 pixels for 90
// degrees down from the top: 45 × 420 / 90 = 210, and 89 × 420 / 90 = 415.3, which gives 415.
TEST_F(SkyView, ProjectionPutsTheZenithAtTheTopAndAltitudeFallsLinearly) {
  resetSkySettings();
  struct Case {
    double azimuth, zenithDist;
    bool onChart;
    int x, y;
  };
  const Case cases[] = {
      {0, 45, true, 319, 210},   // half way down, on the centre line looking north
      {0, 89, true, 319, 415},   // just above the horizon at the bottom
      {0, 90, false, 0, 0},      // the bottom edge itself is off (strict)
      {100, 45, false, 0, 0},    // a little north of east: above the top edge
      {45, 45, true, 319 + 148, 148},
      {315, 45, true, 319 - 148, 148},
      {180, 10, false, 0, 0},    // behind the observer: above the top edge
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    // The direction is streamed on failure so the failing case can be told apart.
    EXPECT_EQ(projectSky(c.azimuth, c.zenithDist, x, y), c.onChart) << c.azimuth << " " << c.zenithDist;
    if (c.onChart) {
      EXPECT_EQ(x, c.x) << c.azimuth << " " << c.zenithDist;
      EXPECT_EQ(y, c.y) << c.azimuth << " " << c.zenithDist;
    }
  }
  // The whole sky: the zenith in the middle, north down, east to the right.
  skyKey('S');
  int x = 0, y = 0;
  ASSERT_TRUE(projectSky(0, 0.01, x, y));
  EXPECT_EQ(x, 319);
  EXPECT_EQ(y, 210);
  ASSERT_TRUE(projectSky(90, 45, x, y));
  EXPECT_EQ(x, 319 + 105);
  EXPECT_EQ(y, 210);
}

// Each case starts from resetSkySettings: azimuth 0, step 45, altitudes 0 to 90. The bottom is
// derived as topAltitude minus altitudeRange. For example, 'A' narrows to the range 45 around the
// middle (22 to 67), and nine presses stop at 44 to 46.
TEST_F(SkyView, KeysFollowTheViewArithmetic) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int viewAzimuth, azimuthStep, bottom, top;
  };
  using console::keyDown, console::keyLeft, console::keyRight, console::keyUp;
  const Case cases[] = {
      {"reset", {}, 0, 45, 0, 90},
      {"right", {keyRight}, 45, 45, 0, 90},
      {"left from north", {keyLeft}, 315, 45, 0, 90},
      {"step up twice stays 90", {'L', 'l'}, 0, 90, 0, 90},
      {"step down to 1 and stays", {'K', 'K', 'K', 'K', 'K', 'K', 'K'}, 0, 1, 0, 90},
      {"up puts the zenith on the chart", {keyUp}, 0, 45, 45, 135},
      {"a second up changes nothing", {keyUp, keyUp}, 0, 45, 45, 135},
      {"down stops at the range", {keyDown}, 0, 45, 0, 90},
      {"whole sky", {'S'}, 0, 45, 0, 180},
      {"whole sky twice", {'S', 's'}, 0, 45, 0, 180},
      {"narrow", {'A'}, 0, 45, 22, 67},
      {"narrow stops at twice the scale limit", {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'}, 0, 45, 44, 46},
      {"whole sky then narrow", {'S', 'a'}, 0, 45, 45, 135},
  };
  for (const Case& c : cases) {
    resetSkySettings();
    // Keys go straight to skyKey, with no drawing, so only the settings arithmetic is checked.
    for (int k : c.keys) skyKey(static_cast<uint8_t>(k));
    EXPECT_EQ(chartSettings.viewAzimuth, c.viewAzimuth) << c.what;
    EXPECT_EQ(chartSettings.azimuthStep, c.azimuthStep) << c.what;
    EXPECT_EQ(skySettings.topAltitude - skySettings.altitudeRange, c.bottom) << c.what;
    EXPECT_EQ(skySettings.topAltitude, c.top) << c.what;
  }
  // Right from 350 with a step of 20: 10, then down to a multiple of 20.
  resetSkySettings();
  chartSettings.viewAzimuth = 350;
  chartSettings.azimuthStep = 20;
  skyKey(console::keyRight);
  EXPECT_EQ(chartSettings.viewAzimuth, 0);
  resetSkySettings();
  skyKey('S');
  // With the zenith at y 210 and a radius of 210, the whole-sky disc spans chart rows 0 to 420.
  EXPECT_DOUBLE_EQ(skySettings.zenithY, 210);
  EXPECT_DOUBLE_EQ(skySettings.horizonRadius, 210);
}

// A plain draw leaves 20, not the 45 that resetSkySettings sets, so drawing itself replaces the
// step. Each key string ends with a space so the chart is redrawn after the keys.
TEST_F(SkyView, EachRedrawTakesTheRotationStepFromTheGrid) {
  struct Case {
    const char* keys;
    int step;
  };
  const Case cases[] = {{"", 20}, {"S ", 45}, {"AA ", 10}, {"L ", 20}, {"GL ", 45}};
  for (const Case& c : cases) {
    drawnAfter(c.keys);
    EXPECT_EQ(chartSettings.azimuthStep, c.step) << c.keys;
  }
}

// Each boundary is tried on both sides. For example, magnitude 0 gives the 11-pixel image with
// advance 5, and 1 gives 9 pixels with advance 4. Constellations 89 and 90 switch images at 69/70
// and 199/200.
TEST_F(SkyView, MagnitudeChoosesTheImage) {
  struct Case {
    int constellation, magnitude;
    int advance;
    int width; // of the star-coloured pixels; 0 for a picture in other colours
  };
  const Case cases[] = {
      {5, -3001, 0, 1},  {5, -3000, 18, 0}, {5, -2000, 18, 0}, {5, -1999, 15, 0}, {5, -801, 15, 0},
      {5, -800, 5, 11},  {5, 0, 5, 11},     {5, 1, 4, 9},      {5, 100, 4, 9},    {5, 101, 3, 7},
      {5, 200, 3, 7},    {5, 201, 2, 5},    {5, 300, 2, 5},    {5, 301, 0, 3},    {5, 350, 0, 3},
      {5, 351, 0, 1},    {5, 400, 0, 1},    {5, 401, 0, 1},    {89, 69, 17, -1},  {89, 70, 4, 9},
      {90, 199, 4, 9},   {90, 200, 0, 1},
  };
  resetSkySettings();
  // Phase class 5 draws any Moon picture as a full disc, so it has many pixels in other colours.
  astro::moonPhaseClass = 5;
  for (const Case& c : cases) {
    // A fresh graph mode and a cleared viewport for each case mean only this plot's pixels are
    // counted.
    platform::setGraphMode(graphMode);
    selectArea(chartArea);
    platform::clearViewPort();
    // The count is zeroed so that the check below proves one call adds exactly one body.
    chartState.plottedBodyCount = 0;
    EXPECT_EQ(plotBody(100, 100, 11, c.constellation, c.magnitude), c.advance) << c.magnitude;
    EXPECT_EQ(chartState.plottedBodyCount, 1);
    const SurfaceSnapshot shot = testsupport::surfaceNow();
    // left starts at 640 and right at -1, so a picture without star pixels gives a width of -640
    // and fails clearly.
    int left = 640, right = -1, other = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int p = shot.at(x, y);
        if (p == ChartPalette.star) left = std::min(left, x), right = std::max(right, x);
        else if (p != 0) ++other;
      }
    // A positive width means a star image with nothing else, 0 means the Sun or Moon picture, and
    // -1 means a nebula wider than 20 pixels.
    if (c.width > 0) {
      EXPECT_EQ(right - left + 1, c.width) << c.constellation << " " << c.magnitude;
      EXPECT_EQ(other, 0) << c.magnitude;
    } else if (c.width == 0) {
      EXPECT_GT(other, 500) << "the Sun or the Moon, " << c.magnitude;
    } else {
      EXPECT_GT(right - left, 20) << "a nebula spreads wide";
    }
  }
  // Text mode comes back only once, after all the cases have drawn.
  platform::restoreCrtMode();
}

TEST_F(SkyView, MoonPhasesAndTheirLitSide) {
  resetSkySettings();
  // Reads in chart coordinates, as inkAround does.
  auto litAt = [](const SurfaceSnapshot& shot, int x, int y) {
    return shot.at(x, y + chartArea.top) == ChartPalette.moonLit;
  };
  auto drawn = [](int phase, double limbAngle) {
    astro::moonPhaseClass = phase;
    astro::moonLimbAngle = limbAngle;
    platform::setGraphMode(graphMode);
    selectArea(chartArea);
    platform::clearViewPort();
    drawMoon(200, 200, 0);
    return testsupport::surfaceNow();
  };
  auto litCount = [&](const SurfaceSnapshot& shot) {
    int n = 0;
    for (int y = 170; y < 230; ++y)
      for (int x = 170; x < 230; ++x) n += litAt(shot, x, y);
    return n;
  };
  // A new Moon is lit only on its rim, 17 pixels out, while a full Moon is lit at the centre.
  const SurfaceSnapshot newMoon = drawn(0, 0), full = drawn(5, 0);
  EXPECT_FALSE(litAt(newMoon, 200, 200)) << "a new Moon is an empty circle";
  EXPECT_TRUE(litAt(newMoon, 217, 200));
  EXPECT_TRUE(litAt(full, 200, 200)) << "a full Moon is a filled disc";
  // With the Moon due north and the Sun at the course (limb angle) c, the lit side
  // points at 90 - c screen degrees: limb angle 90 lights the right, 270 the left.
  int previous = 0;
  // For each partial phase, the lit side is checked 14 pixels from the centre on the side the limb
  // angle points to, and found dark on the opposite side.
  for (int phase = 1; phase <= 4; ++phase) {
    const SurfaceSnapshot right = drawn(phase, 90), left = drawn(phase, 270), down = drawn(phase, 180);
    EXPECT_TRUE(litAt(right, 214, 200)) << phase;
    EXPECT_FALSE(litAt(right, 186, 200)) << phase;
    EXPECT_TRUE(litAt(left, 186, 200)) << phase;
    EXPECT_FALSE(litAt(left, 214, 200)) << phase;
    EXPECT_TRUE(litAt(down, 200, 214)) << phase;
    EXPECT_FALSE(litAt(down, 200, 186)) << phase;
    // Lit pixels are counted in the 60 × 60 square around the centre and must grow with the phase.
    const int lit = litCount(right);
    EXPECT_GT(lit, previous) << "phase " << phase << " is more lit than the one before";
    previous = lit;
  }
  EXPECT_GT(litCount(full), previous);
  // The quarter Moon is a half disc: as many lit pixels as half of the full disc.
  EXPECT_NEAR(litCount(drawn(3, 90)), litCount(full) / 2.0, 40);
  platform::restoreCrtMode();
}

TEST(MoonInputs, PhaseClassBoundariesAndTheLimbTowardTheSun) {
  // Elongation bands: 0–10 new, 11–49, 50–79, 80–110 quarter, 111–159, and 160 and up full.
  const std::pair<int, int> classes[] = {{0, 0},   {10, 0},  {11, 1},  {49, 1},  {50, 2},  {79, 2},
                                         {80, 3},  {110, 3}, {111, 4}, {159, 4}, {160, 5}, {180, 5}};
  for (auto [elongation, phase] : classes) EXPECT_EQ(astro::phaseClassOf(elongation), phase) << elongation;

  // The Sun below the Moon on the same azimuth: the course from the Moon is 180.
  astro::setMoonInputs(100, 200, 0, 0, 50, 200, astro::radians(90), 0);
  EXPECT_DOUBLE_EQ(astro::moonLimbAngle, 180);
  // An elongation of 90 falls in the 80–110 band, class 3.
  EXPECT_EQ(astro::moonPhaseClass, 3) << "90 degrees apart: a quarter";
  // The Sun to the east of a Moon in the south, both at 40 degrees altitude.
  // The great circle between them bends toward the zenith: the course starts between
  // the zenith (0) and lower azimuths (270).
  astro::setMoonInputs(50, 120, astro::radians(10), 0, 50, 180, astro::radians(180), 0);
  EXPECT_GT(astro::moonLimbAngle, 270);
  EXPECT_LT(astro::moonLimbAngle, 360);
  EXPECT_EQ(astro::moonPhaseClass, 5);
}

// Thresholds in zenith distance: below 85 is day, below 96 is twilight, and anything beyond is an
// unfilled night sky.
TEST_F(SkyView, BackgroundFollowsTheSun) {
  struct Case {
    double sunZenithDist;
    int colour;
    bool filled;
  };
  const Case cases[] = {{30, ChartPalette.skyDay, true},
                        {84.9, ChartPalette.skyDay, true},
                        {85, ChartPalette.skyTwilight, true},
                        {95.9, ChartPalette.skyTwilight, true},
                        {96, ChartPalette.skyNight, false}};
  for (const Case& c : cases) {
    // The Sun is placed before resetSkySettings, because that call is what reads the Sun's
    // position into the background settings.
    place(sunRecord, 180, c.sunZenithDist, 88, -2670, c.sunZenithDist < 90.833);
    resetSkySettings();
    EXPECT_EQ(skySettings.skyBackground, c.colour) << c.sunZenithDist;
    EXPECT_EQ(skySettings.fillSky, c.filled) << c.sunZenithDist;
  }
}

// Zenith distance 45 at azimuth 0 projects to (319, 210) at reset, and more than 900 of the 1369
// pixels around it must be Sun colour.
TEST_F(SkyView, TheSunByDayIsADiscInTheSunColourOnTheDaySky) {
  place(sunRecord, 0, 45, 88, -2670, true, "Sun");
  const SurfaceSnapshot shot = drawnAfter();
  EXPECT_EQ(shot.at(319, 210 + chartArea.top), ChartPalette.sun);
  EXPECT_GT(inkAround(shot, 319, 210, 18, ChartPalette.sun), 900);
  // (309, 60) lies inside the horizon disc but outside the Sun's picture.
  EXPECT_EQ(shot.at(309, 60 + chartArea.top), ChartPalette.skyDay) << "the day sky inside the horizon disc";
}

TEST_F(SkyView, NamesFollowTheNamingMode) {
  // Magnitudes -50 and 50 fall on either side of the 0/1 image boundary, so digit keys can name
  // one star without the other.
  place(11, 0, 30, 5, -50, true, "Bright");
  place(12, 40, 30, 5, 50, true, "Faint");
  int bx = 0, by = 0, fx = 0, fy = 0;
  resetSkySettings();
  ASSERT_TRUE(projectSky(0, 30, bx, by));
  ASSERT_TRUE(projectSky(40, 30, fx, fy));
  struct Case {
    const char* keys;
    bool bright, faint;
  };
  // "0" names only the brighter star, "1" and "9" name both, and "9-" names neither; each string
  // ends with a space that redraws.
  const Case cases[] = {{"", false, false}, {"0 ", true, false}, {"1 ", true, true}, {"9 ", true, true},
                        {"9- ", false, false}};
  for (const Case& c : cases) {
    const SurfaceSnapshot shot = drawnAfter(c.keys);
    // Names start below the image, at (x, y + advance).
    EXPECT_EQ(inkAround(shot, bx + 12, by + 8, 5, ChartPalette.bodyName) > 0, c.bright) << c.keys;
    EXPECT_EQ(inkAround(shot, fx + 12, fy + 7, 5, ChartPalette.bodyName) > 0, c.faint) << c.keys;
  }
}

TEST_F(SkyView, FigureLinesJoinOnlyStarsThatWereDrawn) {
  place(11, 350, 30, 5, 150);
  place(12, 10, 30, 5, 150);
  place(13, 10, 60, 5, 150, false); // below the horizon: never drawn
  // The figure list runs 11 to 12 to 13, then 13 to 11 after the 0; any segment that touches the
  // undrawn 13 must be left out.
  const int16_t figures[] = {11, 12, 13, 0, 13, 11};
  // The rest of the table is zeroed first so no saved entry follows the six; TearDown restores the
  // table.
  std::fill(std::begin(astro::figureLines), std::end(astro::figureLines), int16_t{0});
  std::copy(std::begin(figures), std::end(figures), astro::figureLines);
  astro::constants.starLineShort = 6;
  astro::constants.starLineCount = 6;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  resetSkySettings();
  ASSERT_TRUE(projectSky(350, 30, x1, y1));
  ASSERT_TRUE(projectSky(10, 30, x2, y2));
  // "G" removes the grid so grid lines are not counted as outline ink; "I" then adds the outlines.
  const SurfaceSnapshot without = drawnAfter("G ");
  EXPECT_EQ(inkAround(without, (x1 + x2) / 2, (y1 + y2) / 2, 1, ChartPalette.outline), 0);
  const SurfaceSnapshot with = drawnAfter("GI ");
  EXPECT_GT(inkAround(with, (x1 + x2) / 2, (y1 + y2) / 2, 1, ChartPalette.outline), 0) << "11 to 12";
  int outline = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) outline += with.at(x, y) == ChartPalette.outline;
  // Stars 11 and 12 sit symmetric about north at the same zenith distance, so their line is
  // horizontal, about |x2 − x1| + 1 pixels.
  EXPECT_LE(outline, std::abs(x2 - x1) + 2) << "one line only: 13 was not drawn";
}

TEST_F(SkyView, BlankSkyWithConstellationNames) {
  // Zenith distance 30 at azimuth 0 projects to chart (319, 140), the spot that must stay empty
  // below.
  place(11, 0, 30, 5, 150, true, "Star");
  astro::constellationMarks[5] = astro::SkyMark{1, 40, 20};
  astro::constellations[5].name = "Aquila";
  // F4 then F6 and 94: nothing of the catalogue belongs to the last group.
  testsupport::startSurfaceCapture();
  platform::pushKeyPause();
  platform::pushKeyCode(console::keyF4);
  platform::pushKeyCode(console::keyF6);
  keys("94\r");
  platform::pushKeyPause();
  platform::pushKeyCode(console::keyEscape);
  openSkyView(true);
  ASSERT_FALSE(capturedSurfaces().empty());
  const SurfaceSnapshot blank = capturedSurfaces().back();
  EXPECT_EQ(inkAround(blank, 319, 140, 6, ChartPalette.star), 0) << "no body of the catalogue";
  int names = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) names += blank.at(x, y) == ChartPalette.constellationName;
  EXPECT_GT(names, 10) << "the constellation's name is shown";
  // Either prompt text counts as shown.
  EXPECT_TRUE(testsupport::everShown("0 to exit  94 to blank sky") || testsupport::everShown("Constellation number"));
}

TEST_F(SkyView, CrossHairNamesAStarAndShowsItsDesignation) {
  place(11, 0, 30, 5, 150, true, "Altair");
  // Index 10 is record 11, the star placed above.
  astro::stars[10].named = 1;
  astro::stars[10].greek = "Alp ";
  astro::constellations[5].genitive = "Aquilae";
  int x = 0, y = 0;
  resetSkySettings();
  ASSERT_TRUE(projectSky(0, 30, x, y));
  testsupport::startSurfaceCapture();
  platform::pushKeyPause();
  keys(".");
  // The cross-hair starts at (319, 210); the star is 70 pixels above it.
  for (int i = 0; i < 7; ++i) platform::pushKeyCode(console::keyUp);
  platform::pushKeyCode(console::keyEnter);
  keys(" ");
  platform::pushKeyCode(console::keyEscape);
  openSkyView(true);
  const auto& shots = capturedSurfaces();
  ASSERT_GE(shots.size(), 3u);
  // The picture before the final space still shows the identification.
  const SurfaceSnapshot& found = shots[shots.size() - 2];
  EXPECT_GT(inkAround(found, x + 12, y + 3, 8, ChartPalette.bodyName), 0) << "its name beside it";
  auto boxInk = [](const SurfaceSnapshot& shot, int colour) {
    int n = 0;
    // The box is read 2 pixels inside its edges, so its frame is not counted.
    for (int by = designationBox.top + 2; by <= designationBox.bottom - 2; ++by)
      for (int bx = designationBox.left + 2; bx <= designationBox.right - 2; ++bx) n += shot.at(bx, by) == colour;
    return n;
  };
  // The first picture, before the cross-hair found anything, has no note ink in the box.
  EXPECT_EQ(boxInk(shots.front(), ChartPalette.note), 0);
  EXPECT_GT(boxInk(found, ChartPalette.note), 20) << "the designation box: Greek letter and genitive";
  EXPECT_GT(boxInk(found, ChartPalette.bodyName), 10) << "and the star's name";
}

// The cross-hair starts at the chart's (319, 210): azimuth 0 at 45 degrees at reset.
TEST_F(SkyView, CrossHairNamesAConstellationDotAndASight) {
  astro::constellationMarks[5] = astro::SkyMark{1, 45, 0};
  astro::constellations[5].name = "Aquila";
  const SurfaceSnapshot named = identifiedAtStart([] {
    keys("GX"); // no grid, point sources: constellations are marker dots
    platform::pushKeyCode(console::keyF4);
    keys(" ");
  });
  EXPECT_GT(inkAround(named, 319 + 14, 210 + 3, 12, ChartPalette.constellationName), 15) << "the dot's name";

  // Altitude 45 due north is exactly where the cross-hair starts.
  oneSight(45);
  const SurfaceSnapshot sight = identifiedAtStart();
  // identifiedAtStart restarted capture, so front() is this run's first drawing, before any
  // identification.
  const SurfaceSnapshot before = capturedSurfaces().front();
  // The body's name 4 pixels below and the time ("18:00:00") 12 below, in the title colour.
  EXPECT_EQ(inkAround(before, 340, 226, 16, ChartPalette.title), 0);
  EXPECT_GT(inkAround(sight, 340, 226, 16, ChartPalette.title), 30);
}

TEST_F(SkyView, SightsOfTheFixAreStarsOnTheChart) {
  oneSight(60);
  const SurfaceSnapshot shot = drawnAfter();
  // Altitude 60 is zenith distance 60 below the top of the 420 px / 90° scale = 140 px down... no:
  // zenith distance 30 at azimuth 0, which projects to chart (319, 140).
  EXPECT_GT(inkAround(shot, 319, 140, 4, ChartPalette.sight), 4) << "a star sign where the sight was taken";
  // Equal counts in the 9 × 9 and 17 × 17 squares show the whole sign lies within 4 pixels of that
  // point.
  EXPECT_EQ(inkAround(shot, 319, 140, 4, ChartPalette.sight), inkAround(shot, 319, 140, 8, ChartPalette.sight));
}

TEST_F(SkyView, HelpShowsEveryKeyOnOnePageAndTheOutlinesOnlyForAllStars) {
  // F1 for the help page, a key back to the chart, Esc.
  auto visitWithHelp = [this](bool allStars) {
    // Text screens are captured here, not surfaces, because the help page is text.
    testsupport::startScreenCapture();
    platform::pushKeyPause();
    platform::pushKeyCode(console::keyF1);
    keys(" ");
    platform::pushKeyPause();
    platform::pushKeyCode(console::keyEscape);
    openSkyView(allStars);
  };
  // The first and the last lines and the ones between: none scrolled off the 25 rows.
  const char* const everyView[] = {
      " Esc    Exit", " SpaceBar  Redraw screen", " F10    Save the chart as a picture", " F1     This help",
      " Home   To reset initial settings", " M   To show World Map",
      "     Press SpaceBar when finished   S/F to change cursor speed"};
  for (bool allStars : {true, false}) {
    SCOPED_TRACE(allStars ? "all stars" : "navigational stars");
    visitWithHelp(allStars);
    for (const char* line : everyView) EXPECT_TRUE(testsupport::everShown(line)) << line;
    EXPECT_EQ(testsupport::everShown(" I      To add constellation outlines"), allStars);
    EXPECT_EQ(testsupport::everShown(" J      to change constellation outline resolution"), allStars);
  }
}

} // namespace
