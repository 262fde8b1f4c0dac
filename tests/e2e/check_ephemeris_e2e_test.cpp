// Check Ephemeris and Direction of Sun in the real program, with the clock fixed from
// outside: the planet working stops on each page for a key, the present date and time
// are offered, and the report goes to a file as it stood on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "e2e/file_text.hpp"
#include "e2e/fix_session.hpp"

namespace e2e {
namespace {

const std::string dashes(70, '-');

std::string lastLine(const Screen& s) {
  for (auto row = s.rows.rbegin(); row != s.rows.rend(); ++row)
    if (!row->empty()) return *row;
  return {};
}

// The rows of the report on the screen that starts with a row holding `first`, down to
// its dashes; empty when it is not all there.
std::vector<std::string> reportOn(const Screen& s, const std::string& first) {
  const int start = s.rowHolding(first);
  std::vector<std::string> rows;
  if (start == 0) return rows;
  for (int r = start; r <= static_cast<int>(s.rows.size()); ++r) {
    rows.push_back(s.row(r));
    if (s.row(r) == dashes) return rows;
  }
  return {};
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// "  The Azimuth ... is :   179° 58.3'" and the like: the angle in degrees.
double angleOf(const std::string& line) {
  static const std::regex angle("(\\d+)\u00B0\\s*(\\d+\\.\\d)'");
  std::smatch m;
  if (!std::regex_search(line, m, angle)) return NAN;
  return std::stod(m[1]) + std::stod(m[2]) / 60;
}

// The working pages of each ephemeris mode: their first page's title and one of its
// lines, and the second page's title and the line it ends with.
struct PlanetWorking {
  const char* mode;
  std::vector<std::string> arguments;
  const char* firstTitle;
  const char* firstLine;
  const char* secondTitle;
  const char* secondLast;
};

class CheckEphemerisWorking : public testing::TestWithParam<PlanetWorking> {};

TEST_P(CheckEphemerisWorking, PlanetWorkingPagesThenTheReportToAFile) {
  const PlanetWorking& working = GetParam();
  FixSession session("2026-03-25 16:10:00");
  ASSERT_TRUE(session.start({}, "nnnn", working.arguments));
  const TerminalSession& t = session.terminal();
  t.type("5");
  ASSERT_TRUE(t.waitUntil(
      [](const Screen& s) {
        return startsWith(lastLine(s), "  Enter the Date") && lastLine(s).find("25/03/2026") != std::string::npos;
      },
      "the date prompt offering the clock's date"));
  t.type("\r\r\r");
  ASSERT_TRUE(session.answer("  Enter the Time (Universal Time)", "16\r00\r00\r"));
  ASSERT_TRUE(session.answer("  Enter the Type of sight", "5"));
  ASSERT_TRUE(session.answer("  Enter the planet", "2"));
  ASSERT_TRUE(session.answer("  Do you want to enter the Almanac data", "n"));

  // Two pages of working, each held until a key is pressed.
  ASSERT_TRUE(t.waitForText(working.firstTitle));
  EXPECT_TRUE(t.screen().contains(working.firstLine)) << t.screen().text();
  EXPECT_FALSE(t.screen().contains("Ephemera for the")) << "the first page waits\n" << t.screen().text();
  t.type(" ");
  ASSERT_TRUE(t.waitForText(working.secondLast));
  EXPECT_TRUE(t.screen().contains(working.secondTitle)) << t.screen().text();
  EXPECT_FALSE(t.screen().contains("Ephemera for the")) << "the second page waits\n" << t.screen().text();
  t.type(" ");

  std::vector<std::string> shown;
  ASSERT_TRUE(t.waitUntil(
      [&](const Screen& s) {
        shown = reportOn(s, "  Ephemera for the ");
        return !shown.empty() && startsWith(lastLine(s), " Press F for output to file or P for printer");
      },
      "the ephemeris report and the output question"));
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0], "  Ephemera for the planet Mars at 16:00:00 UT on Wed 25/03/2026");
  EXPECT_TRUE(startsWith(shown[1], "  The GHA of the Planet Mars")) << shown[1];
  EXPECT_TRUE(startsWith(shown[2], "  The Declination of the Planet Mars")) << shown[2];

  t.type("F");
  ASSERT_TRUE(session.answer(" Enter filename :", "mars.txt\r"));
  ASSERT_TRUE(session.waitForMenu());
  EXPECT_EQ(trimmedLinesOf(contentsOf(session.file("mars.txt"))), shown) << "the report as the screen showed it, once";

  // A sight of Mars in Take a Fix afterwards goes from its almanac question to the
  // next prompt without stopping for the working.
  SightKeys mars;
  mars.type = '5';
  mars.body = "2";
  mars.time = {2026, 3, 25, 16, 1, 0};
  mars.sextant = sextantReading(sky::planet(sky::Planet::mars, {36.25, -14.5}, mars.time, {10, 1010}), {});
  ASSERT_TRUE(session.takeFix({{36.25, -14.5}, {2026, 3, 25, 16, 0, 0}, 0, 0}, {}, {mars}));
  EXPECT_FALSE(t.screen().contains(working.firstTitle)) << t.screen().text();
  ASSERT_TRUE(session.pageThroughResults(1));
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, CheckEphemerisWorking,
    testing::Values(PlanetWorking{"Precise", {}, "Heliocentric Places (VSOP87B) for the Planet Mars",
                                  "  The Planet radius vector R", "Apparent Place for the Planet Mars",
                                  "  The Apparent declination"},
                    PlanetWorking{"Classic", {"--classic"}, "Orbital Elements for the Planet Mars", "  The Eccentricity",
                                  "HelioCentric Coordinates for the Planet Mars", "  Precessional change in Dec : "}),
    [](const testing::TestParamInfo<PlanetWorking>& info) { return std::string(info.param.mode); });

TEST(DirectionOfSun, ClockOfferedAndTheBearingOfTheSunNearItsMeridian) {
  // The equinox, a few minutes after the Sun crosses the meridian of Greenwich.
  FixSession session("2026-03-20 12:07:00");
  ASSERT_TRUE(session.start());
  const TerminalSession& t = session.terminal();
  t.type("6");
  ASSERT_TRUE(session.answer("  Enter the Latitude", "50\r00.0N"));
  ASSERT_TRUE(session.answer("  Enter the Longitude", "0\r00\rE"));
  ASSERT_TRUE(t.waitUntil(
      [](const Screen& s) {
        return startsWith(lastLine(s), "  Enter the Date") && lastLine(s).find("20/03/2026") != std::string::npos;
      },
      "the date prompt offering the clock's date"));
  t.type("\r\r\r");
  ASSERT_TRUE(t.waitUntil(
      [](const Screen& s) {
        return startsWith(lastLine(s), "  Enter the Time (Universal Time)") &&
               lastLine(s).find(" : 12:07:") != std::string::npos;
      },
      "the time prompt offering the clock's time"));
  t.type("\r\r\r");

  std::vector<std::string> shown;
  ASSERT_TRUE(t.waitUntil(
      [&](const Screen& s) {
        shown = reportOn(s, "The true direction of the Sun's centre");
        return !shown.empty() && startsWith(lastLine(s), " Press F for output to file or P for printer");
      },
      "the report and the output question"));
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_TRUE(startsWith(shown[1], "  The Date")) << shown[1];
  EXPECT_NE(shown[1].find("Fri 20/03/2026"), std::string::npos) << shown[1];
  std::smatch time;
  ASSERT_TRUE(startsWith(shown[2], "  The Time") &&
              std::regex_search(shown[2], time, std::regex(" is :     (\\d\\d):(\\d\\d):(\\d\\d) UT$")))
      << shown[2];
  const int hour = std::stoi(time[1]), minute = std::stoi(time[2]), second = std::stoi(time[3]);
  EXPECT_EQ(hour, 12);
  EXPECT_EQ(minute, 7);
  EXPECT_NE(shown[3].find("50\u00B0  0.0' N"), std::string::npos) << shown[3];
  EXPECT_TRUE(startsWith(shown[5], "  The Azimuth")) << shown[5];
  // The Sun's bearing from ERFA for the instant the report gives.
  const sky::Seen sun = sky::sun({50, 0}, {2026, 3, 20, hour, minute, second}, {10, 1010});
  EXPECT_NEAR(angleOf(shown[5]), sun.azimuth, 0.05) << shown[5];
  EXPECT_NEAR(angleOf(shown[5]), 180, 2) << "the Sun is close to its meridian";

  t.type("F");
  ASSERT_TRUE(session.answer(" Enter filename :", "sun.txt\r"));
  ASSERT_TRUE(session.waitForMenu());
  EXPECT_EQ(trimmedLinesOf(contentsOf(session.file("sun.txt"))), shown) << "the report as the screen showed it, once";
}

} // namespace
} // namespace e2e
