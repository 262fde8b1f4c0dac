/*
 * Tests that drive the chart loop from the keyboard: each one queues keys, with pauses between
 * batches, before it opens the sky view or the map-only visit, and the loop then reads them in
 * order. Afterwards the test checks the snapshots the loop drew, the help text it showed, or the
 * files it wrote. The keys must be queued first, because the opening call returns only after
 * Escape ends the visit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "console/keyboard.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/keyboard.hpp"
#include "support/chart_capture.hpp"
#include "support/screen_capture.hpp"

namespace {

using namespace charts;
using testsupport::capturedSurfaces;
using testsupport::SurfaceSnapshot;

// Both helpers read the title bar at the top of a snapshot: titleInk counts its title-coloured
// pixels and sameTitle says whether two snapshots draw it alike.
class ChartLoop : public testsupport::ChartTest {
protected:
  // Counts over rows 1 to 13 and columns 1 to 638, one pixel inside the bar's edge; the F10 test
  // expects more than 100 such pixels once a file name is shown.
  static int titleInk(const SurfaceSnapshot& shot) {
    int n = 0;
    for (int y = 1; y < 14; ++y)
      for (int x = 1; x < 639; ++x) n += shot.at(x, y) == ChartPalette.title;
    return n;
  }
  // Compares all 640 columns of rows 0 to 14, stopping at the first pixel that differs.
  static bool sameTitle(const SurfaceSnapshot& a, const SurfaceSnapshot& b) {
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 640; ++x)
        if (a.at(x, y) != b.at(x, y)) return false;
    return true;
  }
};

// F2 has no entry in the key table, so it brings up the help screen; the space leaves the help and
// the chart is drawn again.
TEST_F(ChartLoop, AKeyOutsideTheTableShowsHelpAndTheChartComesBack) {
  platform::pushKeyPause();
  key(console::keyF2);
  keys(" ");
  platform::pushKeyPause(); // drawing the chart again discards the keys typed before
  key(console::keyEscape);
  openSkyView(false);
  EXPECT_FALSE(platform::graphicsModeOn());
  EXPECT_TRUE(testsupport::everShown(" Esc    Exit"));
  EXPECT_TRUE(testsupport::everShown(" F10    Save the chart as a picture"));
  // The chart before the help and after it: drawn the same.
  ASSERT_GE(capturedSurfaces().size(), 2u);
  EXPECT_EQ(capturedSurfaces().front().pixels, capturedSurfaces().back().pixels);
}

TEST_F(ChartLoop, CrossHairStopsShortOfTheEdges) {
  struct Case {
    int direction;
    int wantX, wantY; // chart coordinates (the chart area starts 17 pixels down)
  };
  // The cross-hair starts at 319,210. Eighty presses overshoot every limit, so each case ends at a
  // limit: Home moves up and left together and stops when y reaches 10, after 200 pixels each way,
  // at x 119. PageDown goes 200 each way to 519,410.
  const Case cases[] = {
      {console::keyUp, 319, 10},    {console::keyDown, 319, 410}, {console::keyLeft, 9, 210},
      {console::keyRight, 629, 210}, {console::keyHome, 119, 10},   {console::keyPageDown, 519, 410},
  };
  for (const Case& c : cases) {
    // Restarting the capture keeps each case's snapshots apart from those of the case before.
    testsupport::startSurfaceCapture();
    platform::pushKeyPause();
    keys(".");
    for (int i = 0; i < 80; ++i) key(c.direction);
    key(console::keyEscape); // leaves the cross-hair
    key(console::keyEscape); // ends the visit
    openSkyView(false);
    const auto& shots = capturedSurfaces();
    ASSERT_GE(shots.size(), 3u);
    int x, y;
    // The cross-hair is found by comparing the next-to-last snapshot with the first.
    testsupport::crossHairCentre(shots[shots.size() - 2], shots.front(), x, y);
    EXPECT_EQ(x, c.wantX) << "key " << c.direction;
    EXPECT_EQ(y - chartArea.top, c.wantY) << "key " << c.direction;
  }
}

TEST_F(ChartLoop, CrossHairStepHalvesToOneAndDoublesToEighty) {
  platform::pushKeyPause();
  keys(".SS");
  key(console::keyUp); // a step of 1 moves 2 pixels
  keys("SF");          // 1 stays 1, then 2
  key(console::keyUp); // 4 pixels
  keys("FFFFF");       // 4, 8 ... 2 -> 4 -> 8 -> 16 -> 32 -> 64: stops once past 50
  key(console::keyLeft);
  keys(" ");
  key(console::keyEscape);
  openSkyView(false);
  const auto& shots = capturedSurfaces();
  std::vector<std::pair<int, int>> centres;
  for (const SurfaceSnapshot& shot : shots) {
    int x, y;
    testsupport::crossHairCentre(shot, shots.front(), x, y);
    // Snapshots with no cross-hair give x below zero and are skipped.
    if (x >= 0) centres.emplace_back(x, y - chartArea.top);
  }
  ASSERT_GE(centres.size(), 3u);
  EXPECT_EQ(centres.front(), std::make_pair(319, 210));
  bool sawTwo = false, sawSix = false;
  for (auto [x, y] : centres) {
    // The first Up at step 1 takes y from 210 to 208; the second, at step 2, takes it to 204.
    sawTwo |= y == 208;
    sawSix |= y == 204;
  }
  EXPECT_TRUE(sawTwo);
  EXPECT_TRUE(sawSix);
  EXPECT_EQ(centres.back().first, 319 - 128) << "a step of 64 moves 128 pixels";
}

TEST_F(ChartLoop, MSwitchesChartsExceptInAMapOnlyVisit) {
  platform::pushKeyPause();
  keys("M");
  platform::pushKeyPause(); // the world map discards keys typed while it was drawn
  key(console::keyEscape);
  openSkyView(false);
  const auto& shots = capturedSurfaces();
  ASSERT_GE(shots.size(), 2u);
  EXPECT_FALSE(sameTitle(shots.front(), shots.back())) << "the world map's title replaced the sky view's";

  testsupport::startSurfaceCapture();
  platform::pushKeyPause();
  keys("m");
  platform::pushKeyPause();
  key(console::keyEscape);
  openWorldMapOnly();
  const auto& mapShots = capturedSurfaces();
  ASSERT_GE(mapShots.size(), 2u);
  EXPECT_TRUE(sameTitle(mapShots.front(), mapShots.back()));
}

TEST_F(ChartLoop, F10SavesTheChartAsDrawnAndNamesTheFile) {
  testsupport::TempDirectory dir;
  const auto here = std::filesystem::current_path();
  // The saved pictures go to the working directory, so it is switched to a temporary one and
  // restored before any assertion can return early.
  std::filesystem::current_path(dir.path());
  platform::pushKeyPause();
  key(console::keyF10);
  key(console::keyF10);
  key(console::keyEscape);
  openSkyView(false);
  std::filesystem::current_path(here);
  // Each F10 press takes the next number, so two saves give -1 and -2.
  EXPECT_TRUE(std::filesystem::exists(dir.file("korvanix-chart-1.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("korvanix-chart-2.png")));
  const auto bytesOf = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(bytesOf(dir.file("korvanix-chart-1.png")), bytesOf(dir.file("korvanix-chart-2.png")))
      << "the first save's notice on the title bar is no part of the second picture";
  const auto& shots = capturedSurfaces();
  ASSERT_GE(shots.size(), 3u);
  EXPECT_FALSE(sameTitle(shots.front(), shots.back())) << "the file's name is on the title bar";
  EXPECT_GT(titleInk(shots.back()), 100);
}

// Without graphics, neither entry reads a key or draws: the queued "x" is still waiting and
// nothing is captured. The flag is reset and the buffer cleared so later tests start clean.
TEST_F(ChartLoop, EntriesReturnAtOnceWithoutGraphics) {
  graphicsUnavailable = true;
  keys("x");
  openSkyView(true);
  openWorldMapOnly();
  EXPECT_EQ(platform::keysWaiting(), 1u);
  EXPECT_TRUE(capturedSurfaces().empty());
  graphicsUnavailable = false;
  platform::clearKeyBuffer();
}

} // namespace
