// The world map's settings keys, its drawing of the coast and the limit circle, the
// places added and identified with the cross-hair, the help, and the work tables of a
// visit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#include "astro/angles.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/geographic_data.hpp"
#include "charts/place_records.hpp"
#include "charts/world_map.hpp"
#include "console/keyboard.hpp"
#include "console/units.hpp"
#include "platform/free_memory.hpp"
#include "platform/graphics_text.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_screen.hpp"
#include "shell/configuration.hpp"
#include "support/chart_capture.hpp"

namespace {

using namespace charts;
using testsupport::capturedSurfaces;
using testsupport::SurfaceSnapshot;

class WorldMap : public testsupport::ChartTest {
protected:
  // Saves every global the map tests touch before the test runs: configuration, geography block,
  // coast count, the three loaded flags and the fix flag. TearDown puts them all back, so one
  // test's coast points or port records never reach the next.
  void SetUp() override {
    ChartTest::SetUp();
    savedConfig = shell::config;
    // The geography block is copied to the heap before any test writes coast points or port
    // records into it.
    savedGeography = std::make_unique<GeographicBlocks>(geography);
    savedCoastCount = coastCount;
    saved[0] = portsLoaded;
    saved[1] = oceanLoaded;
    saved[2] = placesLoaded;
    savedFix = astro::fixAvailable;
    // Without a fix the D key is ignored, as a later test shows, so every test starts from that
    // case.
    astro::fixAvailable = false;
    console::ltunit = 0;
    // No coast points until a test writes some with coastPoints, so each drawing holds only what
    // that test put there.
    coastCount = 0;
    // Off Ushant, 50 N 4 W.
    astro::chartLat = astro::radians(50);
    astro::chartLong = astro::radians(-4);
  }
  void TearDown() override {
    // The map's tables are released before the saved state comes back, so tables built from test
    // data do not outlive the test.
    releaseMapTables();
    shell::config = savedConfig;
    geography = *savedGeography;
    coastCount = savedCoastCount;
    portsLoaded = saved[0];
    oceanLoaded = saved[1];
    placesLoaded = saved[2];
    astro::fixAvailable = savedFix;
    console::ltunit = 0;
    ChartTest::TearDown();
  }

  // Writes each (lat, lon) pair, in hundredths of a degree ({1000, -400} is 10 N 4 W in the tests'
  // comments), into consecutive coast records as two 16-bit values, low byte first. For example,
  // -2500 is stored as bytes 0x3C then 0xF6. Only the first four bytes of each record are written;
  // the rest keep what the block already held. coastCount becomes the number of pairs.
  static void coastPoints(std::initializer_list<std::pair<int, int>> points) {
    int i = 0;
    for (auto [lat, lon] : points) {
      uint8_t* p = geography.coast + i++ * coastRecordSize;
      p[0] = static_cast<uint8_t>(lat & 0xFF);
      p[1] = static_cast<uint8_t>((lat >> 8) & 0xFF);
      p[2] = static_cast<uint8_t>(lon & 0xFF);
      p[3] = static_cast<uint8_t>((lon >> 8) & 0xFF);
    }
    coastCount = i;
  }

  // Marks ports as loaded with exactly one record, coordinates in hundredths of a degree, encoded
  // at the start of the ports block.
  static void onePort(const char* name, int latHund, int longHund) {
    portsLoaded = true;
    shell::config.portCount = 1;
    encodePlaceRecord(PlaceRecord{static_cast<int16_t>(latHund), static_cast<int16_t>(longHund), name},
                      geography.ports);
  }

  // Pixels of a colour inside the chart's frame.
  static int inChart(const SurfaceSnapshot& shot, int colour) {
    int n = 0;
    // Skips the area's first row and first column and stops before row top+420 and column 639, so
    // only the 638 by 419 pixels inside the frame are counted.
    for (int y = chartArea.top + 1; y < chartArea.top + 420; ++y)
      for (int x = 1; x < 639; ++x) n += shot.at(x, y) == colour;
    return n;
  }

  shell::Configuration savedConfig;
  std::unique_ptr<GeographicBlocks> savedGeography;
  int savedCoastCount = 0;
  // portsLoaded, oceanLoaded and placesLoaded, in that order.
  bool saved[3] = {};
  bool savedFix = false;
};

// One key press and the outer distance, distance range and distance unit expected right after it.
struct Step {
  uint8_t key;
  int outerDist, distRange, unit;
};

// Starts from reset settings, then presses each key and checks the expected values. After every
// key it also checks the rules that must always hold: the range never drops below scaleLimit + 10,
// and the outer distance stays within 0..limitDist. The ASSERT on mapKey ends this run at the
// first key the map refuses.
void runSteps(const char* what, std::initializer_list<Step> steps) {
  SCOPED_TRACE(what);
  resetMapSettings();
  int n = 0;
  for (const Step& s : steps) {
    ++n;
    ASSERT_TRUE(mapKey(s.key));
    EXPECT_EQ(mapSettings.outerDist, s.outerDist) << "step " << n;
    EXPECT_EQ(mapSettings.distRange, s.distRange) << "step " << n;
    EXPECT_EQ(console::ltunit, s.unit) << "step " << n;
    EXPECT_GE(mapSettings.distRange, mapSettings.scaleLimit + 10) << "step " << n;
    EXPECT_GE(mapSettings.outerDist, 0) << "step " << n;
    EXPECT_LE(mapSettings.outerDist, mapSettings.limitDist) << "step " << n;
  }
}

TEST_F(WorldMap, DistanceKeysRoundAndStopAtTheirLimits) {
  using namespace console;
  // Reset gives a 6000 nm range with the centre's distance at 3000, half of it, and a limit of
  // 10800, half of the 21600 whole-earth range that S reaches.
  resetMapSettings();
  EXPECT_EQ(mapSettings.outerDist, 3000);
  EXPECT_EQ(mapSettings.distRange, 6000);
  EXPECT_DOUBLE_EQ(mapSettings.mapCentreY, 210);
  EXPECT_EQ(mapSettings.limitDist, 10800);
  // S stops at the whole earth: from the antipode on one side to it on the other.
  runSteps("wider", {{'S', 6000, 12000, 0}, {'s', 10800, 21600, 0}, {'S', 10800, 21600, 0}});
  // A keeps the centre's distance (rounded) and stops at the narrowest range, 290 nm:
  // 286.9 cut to 280 would pass the limit, so it goes up to the next ten.
  runSteps("narrower", {{'A', 1500, 3000, 0},
                        {'a', 700, 1500, 0},
                        {'A', 320, 700, 0},
                        {'A', 140, 350, 0},
                        {'A', 100, 290, 0},
                        {'A', 90, 290, 0}});
  // Up adds a quarter of the range, 1500 here, to the outer distance. From 10500, adding 1500
  // would pass 10800, so it stops at the limit and stays there.
  runSteps("north", {{keyUp, 4500, 6000, 0},
                     {keyUp, 6000, 6000, 0},
                     {keyUp, 7500, 6000, 0},
                     {keyUp, 9000, 6000, 0},
                     {keyUp, 10500, 6000, 0},
                     {keyUp, 10800, 6000, 0},
                     {keyUp, 10800, 6000, 0}});
  // Down takes off the same 1500 and stops at 0 rather than going negative.
  runSteps("south", {{keyDown, 1500, 6000, 0}, {keyDown, 0, 6000, 0}, {keyDown, 0, 6000, 0}});
  // With the whole earth showing, the outer distance already sits at the limit, and Down leaves it
  // there.
  runSteps("south of the whole earth", {{'S', 6000, 12000, 0}, {'S', 10800, 21600, 0}, {keyDown, 10800, 21600, 0}});
  // U three times comes back to nautical miles with the same view but for rounding.
  runSteps("units", {{'U', 5500, 11100, 1}, {'u', 3400, 6800, 2}, {'U', 2900, 5900, 0}});
  // After the third U the factor is back to exactly 1, the nautical-mile factor.
  EXPECT_DOUBLE_EQ(mapSettings.unitFactor, 1);
  // The whole earth in kilometres: 2 x 20014 cut to 40000.
  console::ltunit = 1;
  runSteps("wider in kilometres", {{'S', 6000, 12000, 1}, {'S', 12000, 24000, 1}, {'S', 20000, 40000, 1},
                                   {'S', 20000, 40000, 1}});
  EXPECT_EQ(mapSettings.limitDist, 20014);
  // The narrowest range in kilometres: 513 + 10 is above 400, so whole hundreds.
  runSteps("narrower in kilometres", {{'A', 1500, 3000, 1}, {'A', 700, 1500, 1}, {'A', 320, 700, 1},
                                      {'A', 230, 600, 1}, {'A', 190, 600, 1}});
}

TEST_F(WorldMap, TheWholeEarthShowsTheLimitCircleAndTheResetViewDoesNot) {
  // The keys after each pause mark are typed only once the map waits for keys again. So the first
  // capture is the reset view and the last comes after S three times and space.
  platform::pushKeyPause();
  keys("SSS ");
  platform::pushKeyPause();
  key(console::keyEscape);
  openWorldMapOnly();
  const auto& shots = capturedSurfaces();
  ASSERT_GE(shots.size(), 2u);
  // The reset view draws no limit-circle pixels at all.
  EXPECT_EQ(inChart(shots.front(), ChartPalette.limitCircle), 0);
  // The full ellipse of radius 210 about (319, 210): some 1300 pixels.
  EXPECT_GT(inChart(shots.back(), ChartPalette.limitCircle), 1000);
  EXPECT_LT(inChart(shots.back(), ChartPalette.limitCircle), 2000);
}

TEST_F(WorldMap, ACoastPointAtTheAntipodeIsLeftOutAndTheLineJoinsItsNeighbours) {
  // Two points on the meridian of the antipode, 1500 and 1080 miles short of it, with
  // the antipode itself between them.
  coastPoints({{-2500, 17600}, {-5000, 17600}, {-3200, 17600}, {coastBreak, 0}, {4000, -1000}});
  platform::pushKeyPause();
  keys("SS");
  key(console::keyRight);
  key(console::keyRight); // east up the chart: the north-going line lies to the left
  keys(" ");
  platform::pushKeyPause();
  key(console::keyEscape);
  openWorldMapOnly();
  const SurfaceSnapshot& shot = capturedSurfaces().back();
  // far counts coast pixels more than 190 pixels from the centre. near counts those 180 to 190
  // out, within a row of the centre's height and left of it.
  int far = 0, near = 0;
  // The chart's centre sits 210 rows below its top, matching mapCentreY after reset.
  const double cx = 319, cy = chartArea.top + 210;
  for (int y = chartArea.top + 1; y < chartArea.top + 420; ++y)
    for (int x = 1; x < 639; ++x) {
      if (shot.at(x, y) != ChartPalette.coast) continue;
      const double r = std::hypot(x - cx, y - cy);
      if (r > 190) ++far;
      if (r > 180 && r < 190 && std::fabs(y - cy) <= 1 && x < cx) ++near;
    }
  EXPECT_EQ(far, 0) << "nothing drawn out to the limit circle";
  EXPECT_GE(near, 6) << "the line from 9300 to 9720 miles";
}

TEST_F(WorldMap, ACoastThatLeavesTheChartRunsToItsEdgeAndNoChordJoinsItsEnds) {
  // From 10 N on the centre's meridian down past the bottom edge to 30 S and back up
  // to 10 N 20 E: out to the edge and back from it, nothing across the land between.
  coastPoints({{1000, -400}, {-3000, -400}, {1000, 2000}});
  platform::pushKeyPause();
  keys("G ");
  platform::pushKeyPause();
  key(console::keyEscape);
  openWorldMapOnly();
  const SurfaceSnapshot& shot = capturedSurfaces().back();
  // Counts coast pixels in a box whose rows are given relative to the chart's top, both ends
  // included.
  auto coastIn = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += shot.at(x, chartArea.top + y) == ChartPalette.coast;
    return n;
  };
  EXPECT_GE(coastIn(318, 380, 320, 419), 35) << "down the meridian from 10 N (y 378) to the bottom edge";
  EXPECT_GT(coastIn(380, 410, 420, 419), 5) << "back up from the bottom edge";
  EXPECT_EQ(coastIn(340, 370, 400, 384), 0) << "no chord from 10 N 4 W to 10 N 20 E";
}

TEST_F(WorldMap, CrossHairNamesThePortUnderIt) {
  onePort("Southampton", 5090, -140);
  chartState.mapOnly = true;
  computeCoastPositions();
  resetMapSettings();
  chartSettings.gridOn = false; // nothing else near the dot
  addPlaces(MapFeature::ports);
  ASSERT_TRUE(featureOnMap(MapFeature::ports));
  drawWorldMap();
  double distance = 0, bearing = 0;
  // The port's distance and bearing from the reset centre, 50 N 4 W, are projected with the frame
  // the drawing used, so x, y is where the dot was drawn.
  distanceBearing(mapCentreAt(50, -4), 5090, -140, distance, bearing);
  int x = 0, y = 0;
  ASSERT_TRUE(projectMap(currentMapFrame(), bearing, distance, x, y));
  selectArea(chartArea);
  ASSERT_EQ(platform::getPixel(x, y), ChartPalette.portDot);
  platform::setTextStyle(platform::smallFont, platform::horizontalDirection, 4);
  // The cross-hair starts three pixels left of the dot. mapIdentify must move it onto the port and
  // write the name to the right of it.
  int cx = x - 3, cy = y;
  mapIdentify(cx, cy);
  EXPECT_EQ(cx, x);
  EXPECT_EQ(cy, y);
  int named = 0;
  // Counts name-coloured pixels in a 120 by 16 box whose top-left corner is the dot.
  for (int py = y; py < y + 16; ++py)
    for (int px = x; px < x + 120; ++px) named += platform::getPixel(px, py) == ChartPalette.portName;
  EXPECT_GT(named, 40) << "the name written beside the dot";
}

TEST_F(WorldMap, KindsNotLoadedOrAlreadyOnTheMapAreLeftAlone) {
  // With none of the three kinds loaded, P, o and T are still accepted keys, but they add nothing
  // and ask for no redraw.
  portsLoaded = oceanLoaded = placesLoaded = false;
  resetMapSettings();
  chartState.redraw = false;
  for (uint8_t key : {'P', 'o', 'T'}) EXPECT_TRUE(mapKey(key));
  EXPECT_FALSE(featureOnMap(MapFeature::ports) || featureOnMap(MapFeature::ocean) || featureOnMap(MapFeature::places));
  EXPECT_FALSE(chartState.redraw);

  onePort("Brest", 4838, -449);
  computeCoastPositions();
  // Once ports are loaded, lower-case p adds them and flags a redraw. A second press finds them
  // already on the map.
  mapKey('p');
  EXPECT_TRUE(chartState.redraw);
  chartState.redraw = false;
  mapKey('P');
  EXPECT_FALSE(chartState.redraw) << "ports are added once a visit";

  // Without a fix D changes nothing.
  astro::fixAvailable = false;
  mapKey('D');
  // linesOn is true after reset. D leaves it unchanged without a fix; with a fix, d turns it off.
  EXPECT_TRUE(mapSettings.linesOn);
  astro::fixAvailable = true;
  mapKey('d');
  EXPECT_FALSE(mapSettings.linesOn);
}

TEST_F(WorldMap, ShortOfMemoryThePortsStayOffAndTheMapGoesOn) {
  onePort("Brest", 4838, -449);
  computeCoastPositions();
  resetMapSettings();
  // The address-space limit is saved so it can be put back right after the one addPlaces call that
  // must fail for lack of room.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  // Leave the process less room than the ports' tables need.
  ASSERT_GT(platform::largestFreeBlock(), featureMemory(MapFeature::ports));
  long pages = 0;
  {
    FILE* f = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%ld", &pages), 1);
    std::fclose(f);
  }
  rlimit tight = before;
  tight.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 8192;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  addPlaces(MapFeature::ports);
  // The free block is measured while the limit still holds. The old limit is restored before any
  // expectation runs, so the test framework's own allocations are not starved.
  const std::size_t room = platform::largestFreeBlock();
  setrlimit(RLIMIT_AS, &before);
  EXPECT_LT(room, featureMemory(MapFeature::ports));
  EXPECT_FALSE(featureOnMap(MapFeature::ports));
  // After the failed add, only the coast table stays allocated: coast2Capacity DistanceBearing
  // entries.
  EXPECT_EQ(mapTableBytes(), static_cast<std::size_t>(coast2Capacity) * sizeof(DistanceBearing)) << "the coast alone";
  // With room again the same key adds them.
  addPlaces(MapFeature::ports);
  EXPECT_TRUE(featureOnMap(MapFeature::ports));
}

TEST_F(WorldMap, AVisitReleasesEveryTableItHeld) {
  onePort("Brest", 4838, -449);
  oceanLoaded = placesLoaded = true;
  shell::config.oceanCount = shell::config.countryCount = shell::config.cityCount = 0;
  // Three visits in a row. Each adds ports, then ocean and places with zero records of each, and
  // leaves with Escape. After every visit no table bytes remain and ports are off the map, so each
  // later visit starts as the first did.
  for (int visit = 0; visit < 3; ++visit) {
    platform::pushKeyPause();
    keys("P");
    platform::pushKeyPause();
    keys("OT");
    platform::pushKeyPause();
    key(console::keyEscape);
    openWorldMapOnly();
    EXPECT_EQ(mapTableBytes(), 0u) << "visit " << visit;
    EXPECT_FALSE(featureOnMap(MapFeature::ports));
  }
}

TEST_F(WorldMap, HelpOffersTheStarsOnlyWhenTheSkyViewIsThere) {
  for (bool mapOnly : {true, false}) {
    // Both views are tried: the stars line must appear only when mapOnly is false, while the units
    // and picture lines appear in both.
    chartState.mapOnly = mapOnly;
    platform::clearScreen();
    mapHelp();
    bool stars = false, units = false, picture = false;
    // All 25 text rows are searched for exact matches of the three help lines.
    for (int r = 1; r <= 25; ++r) {
      stars |= row(r) == " M   To show Stars";
      units |= row(r) == " U   To change distance units";
      picture |= row(r) == " F10    Save the chart as a picture";
    }
    EXPECT_EQ(stars, !mapOnly);
    EXPECT_TRUE(units);
    EXPECT_TRUE(picture);
  }
}

} // namespace
