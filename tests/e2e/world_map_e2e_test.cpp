// The world map where a navigator sees it, drawn in the terminal and saved with F10:
// coasts and places where the earth has them (worked out here with ERFA's great
// circles), the cross-hair naming places, a star fix's position lines meeting at the
// fix, and memory that comes back after every visit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <erfa.h>
#include <erfam.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "charts/place_records.hpp"
#include "e2e/chart_session.hpp"
#include "e2e/fix_session.hpp"
#include "e2e/x_display.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int chartTop = 17; // the chart area starts below the title bar
constexpr double chartHeight = 420, centreX = 319;

const std::vector<std::string> terminalGraphics = {"KORVANIX_GRAPHICS=terminal"};

// Where a place lands on the chart: ERFA's distance and bearing from the centre, then
// the azimuthal equidistant projection with north up.
struct View {
  double lat, lon;        // centre, degrees
  double outer, range;    // nautical miles
};

void project(const View& v, double lat, double lon, double& x, double& y) {
  const double al = v.lon * ERFA_DD2R, ap = v.lat * ERFA_DD2R, bl = lon * ERFA_DD2R, bp = lat * ERFA_DD2R;
  const double miles = eraSeps(al, ap, bl, bp) / ERFA_DD2R * 60;
  const double bearing = eraPas(al, ap, bl, bp);
  const double rho = chartHeight * miles / v.range;
  x = centreX + rho * std::sin(bearing);
  y = chartTop + v.outer * chartHeight / v.range - rho * std::cos(bearing);
}

bool near(const RgbPicture& p, int x, int y, uint32_t colour, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (p.at(x + dx, y + dy) == colour) return true;
  return false;
}

std::vector<uint8_t> dataFile(const std::string& name) {
  std::ifstream in(std::string(KORVANIX_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int16_t int16At(const std::vector<uint8_t>& bytes, std::size_t at) {
  return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

struct Place {
  double lat = 0, lon = 0;
  bool found = false;
};

Place placeNamed(const std::string& file, const std::string& name) {
  const std::vector<uint8_t> bytes = dataFile(file);
  for (std::size_t at = 0; at + 30 <= bytes.size(); at += 30) {
    const charts::PlaceRecord r = charts::decodePlaceRecord(&bytes[at]);
    if (r.placeName == name) return {r.latHund / 100.0, r.longHund / 100.0, true};
  }
  return {};
}

// The cross-hair's keys from the middle of the chart to (x, y) in chart pixels: steps of
// 10 and 5 pixels first, then, at the smallest step, 2 pixels straight and 1 across.
std::vector<std::string> crossHairPath(int x, int y) {
  std::vector<std::string> keys;
  int dx = x - 319, dy = y - 210;
  // Steps of `size` along one axis while a whole step is left.
  auto along = [&keys](int& d, int size, const char* forward, const char* back) {
    for (; std::abs(d) >= size; d -= d > 0 ? size : -size) keys.push_back(d > 0 ? forward : back);
  };
  along(dx, 10, "Right", "Left");
  along(dy, 10, "Down", "Up");
  keys.push_back("s");
  keys.push_back("s");
  for (; dx != 0 && dy != 0; dx -= dx > 0 ? 1 : -1, dy -= dy > 0 ? 1 : -1)
    keys.push_back(dx > 0 ? (dy > 0 ? "PageDown" : "PageUp") : (dy > 0 ? "End" : "Home"));
  along(dx, 2, "Right", "Left");
  along(dy, 2, "Down", "Up");
  return keys;
}

void send(const TerminalSession& t, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    if (k.size() == 1) t.type(k);
    else t.keys({k});
  }
}

testing::AssertionResult mapAt(const TerminalSession& t, const std::string& latKeys, const std::string& longKeys) {
  t.type("0");
  for (const auto& [prompt, keys] : {std::pair{"  Enter the Latitude", latKeys}, {"  Enter the Longitude", longKeys}}) {
    if (auto shown = t.waitForText(prompt); !shown) return shown;
    t.type(keys);
  }
  return t.waitUntil(chartInTerminal, "the world map");
}

// Waits until a redraw is over: keys typed meanwhile are discarded.
void settle() { std::this_thread::sleep_for(900ms); }

TEST(WorldMapE2E, CoastPlacesCrossHairAndTheFixsPositionLinesStandWhereTheEarthHasThem) {
  FixSession session("2026-03-11 19:50:00");
  ASSERT_TRUE(session.start(terminalGraphics, "yyyy"));
  const TerminalSession& t = session.terminal();
  int pictures = 0;
  auto picture = [&](RgbPicture& p) {
    t.keys({"F10"});
    return savedPicture(session.file("korvanix-chart-" + std::to_string(++pictures) + ".png"), p);
  };

  // 50° N 4° W at the reset view: 3000 miles up, 6000 from top to bottom.
  ASSERT_TRUE(mapAt(t, "50\r0\rN", "4\r0\rW"));
  settle();
  const View view{50, -4, 3000, 6000};
  RgbPicture coast;
  ASSERT_TRUE(picture(coast));
  const uint32_t coastColour = 0xAAAAAA;
  const std::vector<uint8_t> points = dataFile("COAST1.BIN");
  int sampled = 0, onCoast = 0;
  for (std::size_t at = 0; at + 4 <= points.size(); at += 4 * 7) {
    const int lat = int16At(points, at), lon = int16At(points, at + 2);
    if (lat == 20000) continue;
    double x, y;
    project(view, lat / 100.0, lon / 100.0, x, y);
    if (x < 3 || x > 636 || y < chartTop + 3 || y > chartTop + 417) continue;
    ++sampled;
    onCoast += near(coast, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), coastColour, 1);
  }
  EXPECT_GE(sampled, 200);
  EXPECT_EQ(onCoast, sampled) << "coast points drawn where they project";
  RecordProperty("coast_points_checked", sampled);

  // Ports, ocean features, countries and cities, each a dot in its colour.
  for (const char* key : {"p", "o", "t"}) {
    t.type(key);
    settle();
  }
  struct Named {
    const char* file;
    const char* name;
    uint32_t dot, label;
  };
  const Named named[] = {{"PORT.BIN", "Southampton", 0xFFFFFF, 0x55FFFF},
                         {"OCEAN.BIN", "Bay of Biscay", 0x5555FF, 0xFF5555},
                         {"CITY.BIN", "Paris", 0xFFFF55, 0xAAAAAA},
                         {"COUNTRY.BIN", "France", 0xFF55FF, 0x55FF55}};
  RgbPicture dots;
  ASSERT_TRUE(picture(dots));
  for (const Named& n : named) {
    SCOPED_TRACE(n.name);
    const Place place = placeNamed(n.file, n.name);
    ASSERT_TRUE(place.found);
    double fx, fy;
    project(view, place.lat, place.lon, fx, fy);
    int x = static_cast<int>(std::lround(fx)), y = static_cast<int>(std::lround(fy));
    // The dot itself, allowing for a rounding the other way.
    int dotX = -1, dotY = -1;
    for (int dy = -1; dy <= 1 && dotX < 0; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dots.at(x + dx, y + dy) == n.dot) {
          dotX = x + dx;
          dotY = y + dy;
          break;
        }
    ASSERT_GE(dotX, 0) << "no dot at " << x << "," << y;
    // The cross-hair reaches only points whose coordinates add up odd: otherwise it
    // stops beside the dot, on black, and the search finds the dot next.
    int cx = dotX, cy = dotY - chartTop;
    if ((cx + cy) % 2 == 0) {
      --cx;
      ASSERT_EQ(dots.at(cx, cy + chartTop), 0u) << "the cross-hair's own pixel is black";
    }
    t.type(".");
    std::vector<std::string> path = crossHairPath(cx, cy);
    path.push_back("Enter");
    path.push_back("Space");
    send(t, path);
    std::this_thread::sleep_for(500ms);
    RgbPicture namedShot;
    ASSERT_TRUE(picture(namedShot));
    int written = 0;
    for (int py = dotY; py < dotY + 14 && py < 437; ++py)
      for (int px = dotX; px < dotX + 8 * static_cast<int>(std::string(n.name).size()) && px < 639; ++px)
        written += namedShot.at(px, py) == n.label && dots.at(px, py) != n.label;
    EXPECT_GT(written, 20) << "the name written at the dot";
    t.type(" ");
    settle();
  }
  t.keys({"Escape"});
  ASSERT_TRUE(session.waitForMenu());

  const KnownFix fix = threeStarFixNearAKnownPlace();
  ASSERT_TRUE(session.takeFix(fix.details, fix.conditions, fix.sights));
  ASSERT_TRUE(session.pageThroughResults(3));
  std::string report;
  ASSERT_TRUE(session.reportToFile('9', "sights.txt", report));
  const std::vector<SightFigures> figures = sightsFromReport(report);
  ASSERT_EQ(figures.size(), 3u) << report;

  t.type("0");
  ASSERT_TRUE(t.waitForText("  Use fix position  "));
  t.type("\r");
  ASSERT_TRUE(t.waitUntil(chartInTerminal, "the world map around the fix"));
  settle();
  for (const char* key : {"p", "t"}) {
    t.type(key);
    settle();
  }
  RgbPicture wide;
  ASSERT_TRUE(picture(wide));
  // The narrowest view: 290 miles from top to bottom, the top edge 100 miles north.
  for (int i = 0; i < 5; ++i) t.type("a");
  t.type(" ");
  settle();
  RgbPicture close;
  ASSERT_TRUE(picture(close));
  const double scale = chartHeight / 290, cy = chartTop + 100 * chartHeight / 290;
  for (const SightFigures& f : figures) {
    SCOPED_TRACE(f.heading);
    const double zn = f.azimuth * ERFA_DD2R;
    int onLine = 0, drawn = 0;
    for (int y = chartTop + 1; y < chartTop + 420; ++y)
      for (int x = 1; x < 639; ++x) {
        if (close.at(x, y) != 0x55FF55) continue;
        ++drawn;
        // Distance along the azimuth from the map centre: the line's own offset.
        const double along = (x - centreX) * std::sin(zn) - (y - cy) * std::cos(zn);
        onLine += std::fabs(along) <= 1.0;
      }
    EXPECT_GT(onLine, 250) << "the position line passes within a pixel of the fix (" << drawn << " drawn)";
    RecordProperty("intercept_pixels", std::to_string(f.intercept * scale));
  }
  t.keys({"Escape"});
  ASSERT_TRUE(session.waitForMenu());
}

// The program's anonymous memory in KB as its page tables have it (smaps_rollup walks
// them; the counters behind statm and status may lag by dozens of pages on older
// kernels); -1 when it cannot be read.
long anonymousKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Anonymous:", 0) == 0) return std::atol(line.c_str() + 10);
  return -1;
}

// The least-squares slope of the readings against their number: KB a visit.
double slopePerVisit(const std::vector<long>& kb) {
  const double n = static_cast<double>(kb.size()), meanX = (n - 1) / 2;
  double meanY = 0;
  for (long k : kb) meanY += static_cast<double>(k) / n;
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < kb.size(); ++i) {
    sxy += (static_cast<double>(i) - meanX) * (static_cast<double>(kb[i]) - meanY);
    sxx += (static_cast<double>(i) - meanX) * (static_cast<double>(i) - meanX);
  }
  return sxx > 0 ? sxy / sxx : 0;
}

// The map's tables come back whole at the end of every visit (unit test
// WorldMap.AVisitReleasesEveryTableItHeld), the picture is drawn on the program's one
// thread (unit test TerminalPictures.EveryKindOfPictureIsDrawnWithoutStartingAThread) and
// what the allocator keeps goes back to the system as the visit ends. The first 50 visits
// bring the presenter's code and buffers in; then the anonymous memory (the heap and the
// other private pages: file pages come and go with the page cache and are no leak) is read
// after each of the next 100 visits. The least-squares slope of those 101 readings must
// stay under half a kilobyte a visit: a leak of a kilobyte a visit gives a slope of about
// one, while a few pages the allocator takes once make a step that hardly tilts it (8 KB
// halfway gives 0.12).
TEST(WorldMapE2E, LeavingAndReopeningTheMapAHundredTimesKeepsMemoryTheSame) {
  KorvanixRun run;
  ASSERT_TRUE(run.useCommittedData());
  Launch launch;
  launch.environment = terminalGraphics;
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.answerQuestions("yyyy"));
  ASSERT_TRUE(run.waitForMenu());
  const TerminalSession& t = run.terminal();
  constexpr int warmUp = 50, visits = 150;
  long first = 0;
  std::vector<long> counted; // after visit 50, 51, ... 150
  for (int visit = 1; visit <= visits; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(mapAt(t, "50\r0\rN", "4\r0\rW"));
    std::this_thread::sleep_for(200ms);
    t.type("p");
    std::this_thread::sleep_for(200ms);
    // A key that comes while the chart is being drawn goes with the others waiting then:
    // Esc again until the menu is back (one that reaches the menu shows the notice, which
    // the next leaves).
    bool back = false;
    for (int attempt = 0; attempt < 6 && !back; ++attempt) {
      t.keys({"Escape"});
      back = run.waitForMenu(3s);
    }
    ASSERT_TRUE(back) << "the main menu after the map";
    const long kb = anonymousKb(run.programPid());
    ASSERT_GT(kb, 0) << "the program's anonymous memory";
    if (visit == 1) first = kb;
    if (visit >= warmUp) counted.push_back(kb);
  }
  const double slope = slopePerVisit(counted);
  std::string readings;
  for (std::size_t i = 0; i < counted.size(); i += 10) readings += " " + std::to_string(counted[i]);
  RecordProperty("anonymous_kb_after_1", std::to_string(first));
  RecordProperty("anonymous_kb_after_50", std::to_string(counted.front()));
  RecordProperty("anonymous_kb_after_150", std::to_string(counted.back()));
  RecordProperty("anonymous_bytes_a_visit", std::to_string(std::lround(slope * 1024)));
  EXPECT_LT(slope, 0.5) << "anonymous memory grows " << std::lround(slope * 1024)
                        << " bytes a visit over visits 50 to 150; KB after the first visit " << first
                        << ", after every tenth from the 50th:" << readings;
}

} // namespace
} // namespace e2e
