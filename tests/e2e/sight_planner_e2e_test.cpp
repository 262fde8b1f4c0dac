// The sight planner as a navigator uses it: menu T in a terminal, the planned instant
// where the Sun stands 9 degrees down, the chosen stars where the Swiss Ephemeris puts
// them, the report in a file, and the sky view with the chosen bodies circled.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/chart_session.hpp"
#include "e2e/file_text.hpp"
#include "e2e/korvanix_run.hpp"
#include "e2e/sky_reference.hpp"
#include "e2e/swiss_reference.hpp"

namespace e2e {
namespace {

const sky::Place place{36.25, -14.5};
const sky::Atmosphere vacuum{10, 0}; // the computed altitude has no refraction
constexpr uint32_t highlight = 0xFFFF55;

struct PlannedRow {
  std::string name;
  double hc = 0, zn = 0;
};

// "     Sirius  -1.4   35° 58.9'  167°" rows of a block, from its heading to the empty line.
std::vector<PlannedRow> blockRows(const std::string& text, const std::string& heading) {
  std::vector<PlannedRow> rows;
  std::istringstream in(text);
  std::string line;
  bool inBlock = false;
  static const std::regex row("^     (.+?)\\s+(-?\\d+\\.\\d)\\s+(\\d+)\u00B0\\s*(\\d+\\.\\d)'\\s+(\\d+)\u00B0\\s*$");
  while (std::getline(in, line)) {
    if (line.rfind(heading, 0) == 0) inBlock = true;
    else if (inBlock && line.empty()) break;
    std::smatch m;
    if (inBlock && std::regex_match(line, m, row))
      rows.push_back({m[1], std::stod(m[3]) + std::stod(m[4]) / 60, std::stod(m[5])});
  }
  return rows;
}

testing::AssertionResult answer(const TerminalSession& t, const std::string& prompt, const std::string& keys) {
  auto shown = t.waitUntil([&](const Screen& s) { return s.lastLine().rfind(prompt, 0) == 0; }, "the prompt " + prompt);
  if (!shown) return shown;
  t.type(keys);
  return testing::AssertionSuccess();
}

TEST(SightPlanner, EveningStarsWhereTheSwissEphemerisPutsThemAndCircledOnTheSkyView) {
  KorvanixRun run;
  ASSERT_TRUE(run.useCommittedData());
  Launch launch;
  launch.clockStart = "2026-03-11 17:00:00";
  launch.environment = {"KORVANIX_GRAPHICS=terminal"};
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  t.type("T");
  ASSERT_TRUE(t.waitForText("Press Esc to escape back to menu"));
  t.type(" ");
  ASSERT_TRUE(answer(t, "  Enter the Latitude", "36\r15\rN"));
  ASSERT_TRUE(answer(t, "  Enter the Longitude", "14\r30\rW"));
  ASSERT_TRUE(answer(t, "  Enter the Date", "11\r3\r2026\r"));
  // At 17:00 UT the morning's twilight has passed: the evening's is offered.
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return s.lastLine().rfind("  Enter the Twilight", 0) == 0 &&
                                                        s.lastLine().find(": E") != std::string::npos; },
                          "the evening twilight offered"));
  t.type("\r");
  ASSERT_TRUE(answer(t, "  Enter the Time (Universal Time)", "\r\r\r"));
  ASSERT_TRUE(answer(t, " Press F for output to file or P for printer", "F"));
  ASSERT_TRUE(answer(t, " Enter filename :", "plan.txt\r"));
  // The report is written whole before the next question.
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return s.lastLine().rfind("  Do you want the graphics", 0) == 0; },
                          "the graphics question"));
  const std::string text = contentsOf(run.workingDirectory() + "/plan.txt");

  // The planned instant: the Sun 9 degrees below the horizon.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex("\nPlanned instant (\\d\\d):(\\d\\d):(\\d\\d) UT, window ")))
      << text;
  const sky::Instant planned{2026, 3, 11, std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  EXPECT_NEAR(swiss::sun(place, planned, vacuum).altitude, -9, 0.02) << text;

  // Every star of the sets and the list where the Swiss Ephemeris puts it.
  const std::vector<PlannedRow> three = blockRows(text, "Best three bodies"), five = blockRows(text, "Best five bodies"),
                                all = blockRows(text, "Candidates by azimuth");
  ASSERT_EQ(three.size(), 3u) << text;
  ASSERT_EQ(five.size(), 5u) << text;
  ASSERT_GE(all.size(), 10u) << text;
  for (const PlannedRow& r : all) {
    if (r.name == "Moon" || r.name == "Venus" || r.name == "Mars" || r.name == "Jupiter" || r.name == "Saturn") continue;
    const sky::Seen seen = swiss::star(r.name == "Menkar" ? ",alCet" : r.name, place, planned, vacuum);
    EXPECT_NEAR(r.hc, seen.altitude, 0.25 / 60) << r.name; // 0.2' and the report's rounding
    EXPECT_NEAR(r.zn, seen.azimuth, 0.51) << r.name;       // 0.5 degree and the rounding
  }

  // The sky view at the planned instant: each of the best five circled in the highlight
  // colour where the Swiss Ephemeris puts it.
  t.type("y");
  ASSERT_TRUE(t.waitUntil(chartInTerminal, "the sky view"));
  // The whole sky (S twice), one key at a time: drawing discards the keys that wait.
  for (const char* key : {"s", "s", "Space"}) {
    std::this_thread::sleep_for(250ms);
    t.keys({key});
  }
  std::this_thread::sleep_for(400ms);
  t.keys({"F10"});
  RgbPicture picture;
  ASSERT_TRUE(savedPicture(run.workingDirectory() + "/korvanix-chart-1.png", picture));
  for (const PlannedRow& r : five) {
    if (r.name == "Moon" || r.name == "Venus" || r.name == "Mars" || r.name == "Jupiter" || r.name == "Saturn") continue;
    const sky::Seen seen = swiss::star(r.name == "Menkar" ? ",alCet" : r.name, place, planned, vacuum);
    double x = 0, y = 0;
    ASSERT_TRUE(projectSky({"whole sky", 0, 180, 180}, seen.altitude, seen.azimuth, x, y)) << r.name;
    int ring = 0;
    for (int a = 0; a < 360; a += 10) {
      const double px = x + 7 * std::cos(a * 3.14159265358979 / 180), py = y + 7 * std::sin(a * 3.14159265358979 / 180);
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx)
          found = picture.at(static_cast<int>(std::lround(px)) + dx, static_cast<int>(std::lround(py)) + dy) == highlight;
      ring += found;
    }
    EXPECT_GE(ring, 30) << r.name << ": the circle round it, " << ring << " of 36 points";
  }
  t.keys({"Escape"});
  ASSERT_TRUE(run.waitForMenu());
}

TEST(SightPlanner, EscAtTheFirstQuestionGoesBackToTheMenu) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  run.terminal().type("t");
  ASSERT_TRUE(run.terminal().waitForText("Press Esc to escape back to menu"));
  run.terminal().keys({"Escape"});
  ASSERT_TRUE(run.waitForMenu());
  EXPECT_TRUE(run.terminal().screen().contains(" T  : Sight Planner"));
}

} // namespace
} // namespace e2e
