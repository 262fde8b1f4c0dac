// The plotting sheet as a navigator uses it: a three-star fix with a real cocked hat, Show
// Fix and its graphics in a terminal, and the picture F10 saves measured against a plot
// made here from the sky reference: each position line, the fix and its error ellipse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/chart_session.hpp"
#include "e2e/file_text.hpp"
#include "e2e/fix_session.hpp"
#include "e2e/sky_reference.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr double pi = 3.14159265358979323846;
constexpr int chartTop = 17;             // the chart area's first row in the picture
constexpr double halfHeight = 210;       // pixels from the sheet's centre to its top edge
constexpr double centreColumn = 319;     // the sheet's centre in the picture
constexpr uint32_t positionLineColour = 0x55FF55, fixColour = 0xFFFF55, oneSeColour = 0xFF55FF;
const sky::Atmosphere vacuum{10, 0};     // the computed altitude has no refraction

double rad(double degrees) { return degrees * pi / 180; }

std::vector<std::vector<std::string>> logRecords(const std::string& text, const std::string& kind) {
  std::vector<std::vector<std::string>> records;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(kind + ",", 0) != 0) continue;
    std::vector<std::string> fields;
    std::string field;
    for (std::istringstream fieldsIn(line); std::getline(fieldsIn, field, ',');) fields.push_back(field);
    records.push_back(fields);
  }
  return records;
}

// A Mercator sheet of this test's own: meridional parts on the sphere, minutes of arc.
struct Sheet {
  double centreLat = 0, centreLong = 0, pixelsPerMile = 0;
  static double parts(double lat) { return 10800 / pi * std::log(std::tan(pi / 4 + rad(lat) / 2)); }
  void project(double lat, double lon, double& x, double& y) const {
    const double k = pixelsPerMile * std::cos(rad(centreLat));
    x = centreColumn + k * 60 * (lon - centreLong);
    y = chartTop + halfHeight - k * (parts(lat) - parts(centreLat));
  }
};

struct Plotted {
  double azimuth = 0, intercept = 0; // degrees; miles from the DR
  double x = 0, y = 0;              // where the line crosses its azimuth, picture pixels
};

testing::AssertionResult keyAndSettle(const TerminalSession& t, const std::string& key) {
  // A key that comes while the sheet is drawn goes with the others waiting then.
  std::this_thread::sleep_for(300ms);
  t.keys({key});
  std::this_thread::sleep_for(300ms);
  return testing::AssertionSuccess();
}

// A or S until the status line shows the 5-mile scale: a key that comes while the sheet
// is drawn may go with the others waiting.
testing::AssertionResult toFiveMileScale(const TerminalSession& t) {
  for (int attempt = 0; attempt < 12; ++attempt) {
    std::this_thread::sleep_for(300ms);
    const Screen s = t.screen();
    if (s.contains("Scale : 5 nm")) {
      std::this_thread::sleep_for(300ms);
      return testing::AssertionSuccess();
    }
    t.type(s.contains("Scale : 2 nm") ? "s" : "a");
  }
  return testing::AssertionFailure() << "the 5-mile scale not reached:\n" << t.screen().text();
}

testing::AssertionResult openSheet(FixSession& session, const std::string& reportName) {
  const TerminalSession& t = session.terminal();
  if (auto r = session.waitForMenu(); !r) return r;
  t.type("7");
  if (auto r = session.answer(" Press F for output to file or P for printer", "F"); !r) return r;
  if (auto r = session.answer(" Enter filename :", reportName + "\r"); !r) return r;
  if (auto r = session.answer("  Do you want the graphics", "y"); !r) return r;
  return t.waitUntil(chartInTerminal, "the plotting sheet");
}

TEST(PlottingSheet, AThreeStarFixPlottedWhereAnIndependentComputationPutsIt) {
  const std::string log =
      (fs::temp_directory_path() / ("korvanix-sheet-" + std::to_string(::getpid()) + ".csv")).string();
  fs::remove(log);
  KnownFix known = threeStarFixNearAKnownPlace();
  // A sextant read a little off on each star: a cocked hat a mile or so across.
  const double readingErrors[] = {0.8, -0.6, 0.5}; // minutes of arc
  for (std::size_t k = 0; k < known.sights.size(); ++k) known.sights[k].sextant += readingErrors[k] / 60;
  RgbPicture picture;
  {
    FixSession session("2026-03-11 19:50:00");
    ASSERT_TRUE(session.start({"KORVANIX_GRAPHICS=terminal"}, "nnnn", {"--log", log}));
    ASSERT_TRUE(session.takeFix(known.details, known.conditions, known.sights));
    ASSERT_TRUE(session.pageThroughResults(3));
    ASSERT_TRUE(openSheet(session, "fix.txt"));
    const TerminalSession& t = session.terminal();
    ASSERT_TRUE(toFiveMileScale(t));
    t.keys({"F10"});
    ASSERT_TRUE(savedPicture(session.file("korvanix-chart-1.png"), picture));
    // The cross-hair starts on the fix and names it.
    ASSERT_TRUE(keyAndSettle(t, "."));
    ASSERT_TRUE(keyAndSettle(t, "Enter"));
    EXPECT_TRUE(t.waitForText("Fix 19:40")) << t.screen().text();
    ASSERT_TRUE(keyAndSettle(t, "Space"));
    // F1: the help page whole on the 80 x 25 screen, its first line and its last.
    ASSERT_TRUE(keyAndSettle(t, "F1"));
    ASSERT_TRUE(t.waitForText(" standard error (inner) and 95% (outer)."));
    EXPECT_TRUE(t.screen().contains(" Esc    Exit")) << t.screen().text();
    ASSERT_TRUE(keyAndSettle(t, "Space"));
    ASSERT_TRUE(t.waitUntil(chartInTerminal, "the sheet again"));
    // M: the world map round the fix, M again: back on the sheet; Esc: the menu.
    ASSERT_TRUE(keyAndSettle(t, "m"));
    ASSERT_TRUE(t.waitForText("Distance"));
    ASSERT_TRUE(keyAndSettle(t, "m"));
    ASSERT_TRUE(t.waitForText("Plotting sheet"));
    t.keys({"Escape"});
    ASSERT_TRUE(session.waitForMenu());
  }

  const std::string text = contentsOf(log);
  // Each sight is logged as it is taken and again with the fix that reduced it.
  auto sights = logRecords(text, "sight");
  const auto fixes = logRecords(text, "fix");
  ASSERT_EQ(sights.size(), 6u) << text;
  sights.erase(sights.begin(), sights.begin() + 3);
  ASSERT_FALSE(fixes.empty()) << text;
  const std::vector<std::string>& fix = fixes.back();
  // The columns: record, fix_id, ..., latitude_deg (20), longitude_deg, standard_error_nm,
  // ..., dr_latitude_deg (31), dr_longitude_deg; a sight's ho_deg is its 11th.
  const double fixLat = std::stod(fix[20]), fixLong = std::stod(fix[21]), sigma = std::stod(fix[22]);
  const double drLat = std::stod(fix[31]), drLong = std::stod(fix[32]);
  const Sheet sheet{fixLat, fixLong, halfHeight / 5};

  // Each line from the DR: Hc and Zn from the sky reference at the DR, Ho as the program
  // corrected the sextant (the log's), the intercept laid off along Zn by mid-latitude
  // sailing and projected on the Mercator sheet.
  std::vector<Plotted> lines;
  const sky::Place dr{drLat, drLong};
  for (std::size_t k = 0; k < sights.size(); ++k) {
    const sky::Seen seen = sky::navigationalStar(std::stoi(known.sights[k].body), dr, known.sights[k].time, vacuum);
    Plotted p;
    p.azimuth = seen.azimuth;
    p.intercept = (std::stod(sights[k][11]) - seen.altitude) * 60;
    const double lat = drLat + p.intercept * std::cos(rad(p.azimuth)) / 60;
    const double lon = drLong + p.intercept * std::sin(rad(p.azimuth)) / (60 * std::cos(rad((drLat + lat) / 2)));
    sheet.project(lat, lon, p.x, p.y);
    lines.push_back(p);
  }
  // Every pixel of the position lines' colour goes to the nearest line; each line's own
  // pixels lie on it: their mean distance across it within a pixel.
  std::vector<double> offsetSum(lines.size(), 0);
  std::vector<int> count(lines.size(), 0);
  for (int y = chartTop; y < chartTop + 420; ++y)
    for (int x = 0; x < 640; ++x) {
      if (picture.at(x, y) != positionLineColour) continue;
      int nearest = -1;
      double best = 4;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const Plotted& l = lines[k];
        const double across = (x - l.x) * std::sin(rad(l.azimuth)) - (y - l.y) * std::cos(rad(l.azimuth));
        if (std::fabs(across) < std::fabs(best)) {
          best = across;
          nearest = static_cast<int>(k);
        }
      }
      if (nearest < 0) continue;
      offsetSum[nearest] += best;
      ++count[nearest];
    }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(known.sights[k].body);
    EXPECT_GT(count[k], 400) << "pixels of the line within 4 px of where it belongs";
    if (count[k] > 0) {
      EXPECT_LE(std::fabs(offsetSum[k] / count[k]), 1.0) << "mean offset across the line, pixels";
    }
    RecordProperty("line_offset_" + known.sights[k].body, std::to_string(offsetSum[k] / std::max(count[k], 1)));
  }

  // The fix: the centre of its dot-in-circle on the fix's place.
  double fx = 0, fy = 0;
  sheet.project(fixLat, fixLong, fx, fy);
  double sx = 0, sy = 0;
  int marks = 0;
  for (int y = static_cast<int>(fy) - 10; y <= fy + 10; ++y)
    for (int x = static_cast<int>(fx) - 10; x <= fx + 10; ++x)
      if (picture.at(x, y) == fixColour) sx += x, sy += y, ++marks;
  ASSERT_GT(marks, 20) << "the fix mark";
  EXPECT_NEAR(sx / marks, fx, 1.0);
  EXPECT_NEAR(sy / marks, fy, 1.0);

  // The one-standard-error ellipse: its axes from the least-squares covariance of these
  // lines, sigma^2 (H'H)^-1 with H's rows (cos Zn, sin Zn), sigma from their residuals at
  // the fix (the log's figure beside it).
  double a = 0, b = 0, c = 0, residuals = 0;
  const double north = (fixLat - drLat) * 60, east = (fixLong - drLong) * 60 * std::cos(rad((fixLat + drLat) / 2));
  for (const Plotted& l : lines) {
    const double cz = std::cos(rad(l.azimuth)), sz = std::sin(rad(l.azimuth));
    a += cz * cz;
    b += cz * sz;
    c += sz * sz;
    const double r = l.intercept - (north * cz + east * sz);
    residuals += r * r;
  }
  const double s2 = residuals / (lines.size() - 2), g = a * c - b * b;
  EXPECT_NEAR(std::sqrt(s2), sigma, 0.05 * sigma) << "the standard error the fix gives";
  const double nn = s2 * c / g, ne = -s2 * b / g, ee = s2 * a / g;
  const double mean = (nn + ee) / 2, half = std::hypot((nn - ee) / 2, ne);
  const double major = std::sqrt(mean + half) * sheet.pixelsPerMile, minor = std::sqrt(mean - half) * sheet.pixelsPerMile;
  const double bearing = 0.5 * std::atan2(2 * ne, nn - ee); // radians from north toward east
  ASSERT_GT(minor, 8) << "an ellipse large enough to measure";
  // The ellipse's name stands beside it in its colour: the curve is the pixels of that
  // colour within a quarter of its size of where it belongs, and they must be most of them.
  double reachMajor = 0, reachMinor = 0;
  int onEllipse = 0, ofItsColour = 0;
  for (int y = chartTop; y < chartTop + 420; ++y)
    for (int x = 0; x < 640; ++x) {
      if (picture.at(x, y) != oneSeColour) continue;
      ++ofItsColour;
      const double dx = x - fx, dy = fy - y; // east and north, pixels
      const double along = dy * std::cos(bearing) + dx * std::sin(bearing);
      const double across = -dy * std::sin(bearing) + dx * std::cos(bearing);
      if (std::fabs(std::hypot(along / major, across / minor) - 1) > 0.25) continue;
      reachMajor = std::max(reachMajor, std::fabs(along));
      reachMinor = std::max(reachMinor, std::fabs(across));
      ++onEllipse;
    }
  ASSERT_GT(onEllipse, 40) << "the ellipse drawn";
  EXPECT_GE(onEllipse, 0.7 * ofItsColour) << "pixels of the ellipse's colour on it, of " << ofItsColour;
  EXPECT_NEAR(reachMajor, major, 0.05 * major) << "major semi-axis, pixels";
  EXPECT_NEAR(reachMinor, minor, 0.05 * minor) << "minor semi-axis, pixels";
  RecordProperty("ellipse_axes_px", std::to_string(reachMajor) + " " + std::to_string(reachMinor) + " expected " +
                                        std::to_string(major) + " " + std::to_string(minor));

  // The same session taken up again from its log draws the same sheet.
  {
    FixSession session("2026-03-12 08:00:00");
    ASSERT_TRUE(session.start({"KORVANIX_GRAPHICS=terminal"}, "nnnn", {"--replay", log}));
    ASSERT_TRUE(openSheet(session, "fix.txt"));
    const TerminalSession& t = session.terminal();
    ASSERT_TRUE(toFiveMileScale(t));
    t.keys({"F10"});
    RgbPicture again;
    ASSERT_TRUE(savedPicture(session.file("korvanix-chart-1.png"), again));
    int differing = 0;
    for (int y = chartTop; y < chartTop + 420; ++y)
      for (int x = 0; x < 640; ++x) differing += picture.at(x, y) != again.at(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the chart that differ after --replay";
    t.keys({"Escape"});
    ASSERT_TRUE(session.waitForMenu());
  }
  fs::remove(log);
}

// The cells of a terminal row as tmux shows them: each character with its foreground
// and background, as the 16 colours' numbers (-1: the terminal's own).
struct ShownCell {
  std::string character;
  int foreground = -1, background = -1;
};

std::vector<ShownCell> cellsOf(const std::string& coloured) {
  std::vector<ShownCell> cells;
  int foreground = -1, background = -1;
  for (std::size_t i = 0; i < coloured.size();) {
    if (coloured[i] == '\x1b' && i + 1 < coloured.size() && coloured[i + 1] == '[') {
      const std::size_t end = coloured.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> codes;
      std::istringstream in(coloured.substr(i + 2, end - i - 2));
      for (std::string code; std::getline(in, code, ';');) codes.push_back(code.empty() ? 0 : std::stoi(code));
      if (codes.empty()) codes.push_back(0);
      for (std::size_t k = 0; k < codes.size(); ++k) {
        const int c = codes[k];
        if (c == 0) foreground = background = -1;
        else if (c >= 30 && c <= 37) foreground = c - 30;
        else if (c >= 90 && c <= 97) foreground = c - 90 + 8;
        else if (c == 39) foreground = -1;
        else if (c >= 40 && c <= 47) background = c - 40;
        else if (c >= 100 && c <= 107) background = c - 100 + 8;
        else if (c == 49) background = -1;
        else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
          (c == 38 ? foreground : background) = codes[k + 2];
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    std::size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(coloured[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    cells.push_back({coloured.substr(i, length), foreground, background});
    i += length;
  }
  return cells;
}

// In an 80 x 25 terminal with symbols the grid is a faint dot in the cells it crosses
// alone, never the blocks the position lines and ellipses are drawn with, at the
// scales where its lines come every row or two.
TEST(PlottingSheet, InTheTerminalTheGridIsFaintDotsApartFromTheLines) {
  // The terminal's 16 colours as the picture library matches them: the grid dark grey,
  // the position lines green or bright green.
  constexpr int gridColour = 8;
  const auto green = [](int c) { return c == 2 || c == 10; };
  const KnownFix known = threeStarFixNearAKnownPlace();
  FixSession session("2026-03-11 19:50:00");
  ASSERT_TRUE(session.start({"KORVANIX_GRAPHICS=terminal"}, "nnnn"));
  ASSERT_TRUE(session.takeFix(known.details, known.conditions, known.sights));
  ASSERT_TRUE(session.pageThroughResults(3));
  ASSERT_TRUE(openSheet(session, "fix.txt"));
  const TerminalSession& t = session.terminal();
  for (const char* scale : {"Scale : 5 nm", "Scale : 2 nm"}) {
    SCOPED_TRACE(scale);
    for (int attempt = 0; attempt < 12 && !t.screen().contains(scale); ++attempt) {
      t.type("a");
      std::this_thread::sleep_for(300ms);
    }
    ASSERT_TRUE(t.waitForText(scale));
    std::this_thread::sleep_for(500ms);
    int dots = 0, gridBlocks = 0, lineBlocks = 0;
    std::string example;
    for (int row = 2; row <= 22; ++row)
      for (const ShownCell& c : cellsOf(t.rowWithColours(row))) {
        const bool grid = c.foreground == gridColour || c.background == gridColour;
        if (grid && c.character == "\u00B7") ++dots;
        else if (grid && c.character != " ") {
          ++gridBlocks;
          example = c.character;
        }
        if ((green(c.foreground) || green(c.background)) && c.character != " ") ++lineBlocks;
      }
    EXPECT_GE(dots, 20) << "the grid's dots\n" << t.screen().text();
    // A cell where lines of several colours meet may come out grey; the grid's own cells
    // along its lines would be hundreds.
    EXPECT_LE(gridBlocks, 5) << "grey cells drawn with other symbols, such as " << example << "\n" << t.screen().text();
    EXPECT_GE(lineBlocks, 10) << "the position lines' symbols\n" << t.screen().text();
  }
  t.keys({"Escape"});
  ASSERT_TRUE(session.waitForMenu());
}

} // namespace
} // namespace e2e
