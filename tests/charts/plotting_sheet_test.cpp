// The plotting sheet drawn from frames made here: its Mercator projection, the scale it
// opens at, the lines solid or dotted where they belong, the fix mark, the grid and the
// scale bar, what the cross-hair names, and the keys that move the sheet.
#include "charts/plotting_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "console/keyboard.hpp"
#include "platform/graphics_surface.hpp"
#include "support/chart_capture.hpp"

namespace {

using namespace charts;

constexpr double pi = 3.14159265358979323846;
double rad(double d) { return d * pi / 180; }

SheetFrame frameAt(double lat, double lon, int scaleIndex) {
  SheetFrame f;
  f.centreLatitude = f.drLatitude = f.fixLatitude = lat;
  f.centreLongitude = f.drLongitude = f.fixLongitude = lon;
  f.scaleIndex = scaleIndex;
  f.width = 639;
  f.height = 420;
  return f;
}

TEST(SheetProjection, MilesOnTheSheetAreTheSameEveryWayAtTheCentre) {
  // A conformal sheet: a mile north and a mile east are the same length at the centre,
  // and the scale puts `scale` miles between the centre and the top edge.
  for (double lat : {0.0, 36.25, -52.0, 70.0}) {
    SCOPED_TRACE(lat);
    const SheetFrame f = frameAt(lat, -14.5, 1); // 5 miles
    const SheetPoint c = sheetPoint(f, lat, -14.5);
    EXPECT_DOUBLE_EQ(c.x, 319);
    EXPECT_DOUBLE_EQ(c.y, 210);
    const SheetPoint north = sheetPoint(f, lat + 0.01 / 60, -14.5);
    const SheetPoint east = sheetPoint(f, lat, -14.5 + 0.01 / (60 * std::cos(rad(lat))));
    EXPECT_NEAR((c.y - north.y) / 0.01, 42, 0.01);
    EXPECT_NEAR((east.x - c.x) / 0.01, 42, 0.01);
  }
}

TEST(SheetProjection, PlacesComeBackFromTheirPoints) {
  const struct {
    double centreLat, centreLong, lat, lon;
  } cases[] = {{36.25, -14.5, 36.3, -14.41},  {-52, 141.5, -52.9, 140.2}, {0, 0, 0.4, -0.6},
               {10, 179.99, 10.05, -179.95}, {-10, -179.98, -10.2, 179.9}, {75, 20, 75.5, 21}};
  for (const auto& c : cases) {
    const SheetFrame f = frameAt(c.centreLat, c.centreLong, 5);
    double lat = 0, lon = 0;
    sheetPlace(f, sheetPoint(f, c.lat, c.lon), lat, lon);
    EXPECT_NEAR(lat, c.lat, 1e-9) << c.centreLat << " " << c.centreLong;
    EXPECT_NEAR(lon, c.lon, 1e-9) << c.centreLat << " " << c.centreLong;
  }
  // Across the date line the sheet stays whole: 179.995 W lies 0.9' of longitude (93
  // pixels at the 2-mile scale) east of 179.99 E.
  const SheetFrame f = frameAt(10, 179.99, 0);
  EXPECT_NEAR(sheetPoint(f, 10, -179.995).x, 319 + 0.9 * std::cos(rad(10)) * 105, 1e-6);
}

struct FixState {
  fix::FixData fix;
  fix::Sight sights[3];
};

// A fix 2.4 miles from its DR, three lines, the ship lying still.
FixState threeStarFix() {
  FixState s;
  fix::FixData& f = s.fix;
  f.fixDate = astro::calDateOf(2026, 3, 11);
  f.fixTime = (19 + 40.0 / 60) / 24;
  f.DRLat = 36.2833;
  f.DRLong = -14.4667;
  f.FixLat = 36.2546;
  f.FixLong = -14.5031;
  f.iterate = true;
  f.posError = 0.7;
  const char* names[3] = {"Dubhe", "Regulus", "Sirius"};
  const double gha[3] = {295.92, 310.95, 2.67}, dec[3] = {61.61, 11.84, -16.76}, ho[3] = {36.614, 28.203, 35.842};
  for (int k = 0; k < 3; ++k) {
    fix::Sight& x = s.sights[k];
    x.bodyName = names[k];
    x.sightType = fix::starSight;
    x.obsDate = f.fixDate;
    x.obsTime = f.fixTime - (9 - 4 * k) / 1440.0;
    x.GHA = gha[k];
    x.Dec = dec[k];
    x.Ho = ho[k];
    x.Zn = 35 + 65 * k;
    x.included = true;
  }
  return s;
}

TEST(SheetFrameOfAFix, CentredOnTheFixAtTheSmallestScaleThatShowsTheDrAndTheEllipse) {
  FixState s = threeStarFix();
  SheetFrame f = sheetFrameOf(s.fix, s.sights, 3, 0);
  EXPECT_DOUBLE_EQ(f.centreLatitude, s.fix.FixLat);
  EXPECT_DOUBLE_EQ(f.centreLongitude, s.fix.FixLong);
  EXPECT_EQ(sheetScales[f.scaleIndex], 5) << "the DR 2.6 miles off";
  EXPECT_TRUE(f.fixShown);
  EXPECT_TRUE(f.ellipse.known);
  EXPECT_STREQ(f.fixLabel, "Fix 19:40");
  ASSERT_EQ(f.lineCount, 3);
  EXPECT_STREQ(f.lines[0].label, "Dubhe 19:31");
  // A DR 30 miles off, and a fix whose 95% ellipse reaches 8 miles.
  s.fix.DRLat += 0.5;
  EXPECT_EQ(sheetScales[sheetFrameOf(s.fix, s.sights, 3, 0).scaleIndex], 50);
  s = threeStarFix();
  s.fix.posError = 3;
  EXPECT_EQ(sheetScales[sheetFrameOf(s.fix, s.sights, 3, 0).scaleIndex], 10);
  // Under way, lines of other times are marked as moved; an excluded line is kept.
  s = threeStarFix();
  s.fix.speed = 10;
  s.fix.course = 200;
  s.sights[2].obsTime = s.fix.fixTime + 20 / 1440.0;
  s.sights[1].included = false;
  f = sheetFrameOf(s.fix, s.sights, 3, 0);
  EXPECT_STREQ(f.lines[0].label, "Dubhe 19:31 adv");
  EXPECT_STREQ(f.lines[2].label, "Sirius 20:00 ret");
  EXPECT_FALSE(f.lines[1].included);
  // Without an iterated fix the sheet stands on the DR with no fix mark or ellipse.
  s = threeStarFix();
  s.fix.iterate = false;
  f = sheetFrameOf(s.fix, s.sights, 3, 0);
  EXPECT_FALSE(f.fixShown);
  EXPECT_DOUBLE_EQ(f.centreLatitude, s.fix.DRLat);
}

class PlottingSheetDrawing : public testsupport::ChartTest {
protected:
  static int colourAt(double x, double y) {
    return platform::getPixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
  static int countColour(int colour) {
    int n = 0;
    for (int y = 0; y <= chartArea.bottom - chartArea.top; ++y)
      for (int x = 0; x <= chartWidth; ++x) n += platform::getPixel(x, y) == colour;
    return n;
  }
  // Pixels of `colour` within a pixel of the line through p along (dx, dy), sampled every
  // pixel along it over `length` pixels each way: how many samples found one.
  static int samplesOnLine(SheetPoint p, double dx, double dy, int length, int colour) {
    int found = 0;
    for (int t = -length; t <= length; ++t) {
      bool hit = false;
      for (int ox = -1; ox <= 1 && !hit; ++ox)
        for (int oy = -1; oy <= 1 && !hit; ++oy) hit = colourAt(p.x + t * dx + ox, p.y + t * dy + oy) == colour;
      found += hit;
    }
    return found;
  }
};

TEST_F(PlottingSheetDrawing, IncludedLinesSolidExcludedDottedTheFixMarkOnItsPlace) {
  SheetFrame f = frameAt(36.25, -14.5, 1);
  f.fixShown = true;
  f.drLatitude += 2.0 / 60;
  // A line running north and south 1.5 miles west of the DR, in the fix; one running
  // east and west 0.8 mile south of it, left out.
  f.lineCount = 2;
  f.lines[0] = SheetLine{90, -1.5, true, "Vega 19:31"};
  f.lines[1] = SheetLine{180, 0.8, false, "Sirius 19:39"};
  drawPlottingSheet(f);
  const ChartColours& c = ChartPalette;
  platform::setViewPort(chartArea.left, chartArea.top, chartArea.right, chartArea.bottom, true);
  const SheetPoint vega = interceptPoint(f, f.lines[0]), sirius = interceptPoint(f, f.lines[1]);
  int solid = 0, dotted = 0, gaps = 0;
  for (int t = -150; t <= 150; ++t) {
    solid += colourAt(vega.x, 210 + t) == c.positionLine;
    const bool on = colourAt(sirius.x + t, sirius.y) == c.positionLine;
    dotted += on;
    gaps += !on && colourAt(sirius.x + t + 1, sirius.y) == c.positionLine;
  }
  EXPECT_GE(solid, 290) << "a solid line: every pixel along it but where others cross";
  EXPECT_NEAR(dotted, 150, 20) << "a dotted line: half its pixels";
  EXPECT_GE(gaps, 60) << "in short runs";
  // Mercator stretches the sheet a few hundredths of a pixel over these two miles.
  EXPECT_NEAR(vega.x, 319 - 1.5 * 42, 0.1);
  EXPECT_NEAR(sirius.y, 210 - 2 * 42 + 0.8 * 42, 0.05);
  const SheetPoint fixAt = sheetPoint(f, f.fixLatitude, f.fixLongitude);
  EXPECT_EQ(colourAt(fixAt.x, fixAt.y), c.fixMark) << "the dot";
  EXPECT_EQ(colourAt(fixAt.x + 5, fixAt.y), c.fixMark) << "the circle";
  EXPECT_NE(colourAt(fixAt.x + 3, fixAt.y), c.fixMark) << "between them";
  const SheetPoint dr = sheetPoint(f, f.drLatitude, f.drLongitude);
  EXPECT_NEAR(fixAt.y - dr.y, 84, 0.1) << "2 miles at 42 pixels a mile";
  EXPECT_EQ(colourAt(dr.x + 4, dr.y), c.drMark);
}

TEST_F(PlottingSheetDrawing, GridLinesOnWholeMinutesFivesOrTensAndTheScaleBarInTheUnitInUse) {
  const ChartColours& c = ChartPalette;
  struct Case {
    int scaleIndex, stepMinutes;
  } cases[] = {{0, 1}, {1, 1}, {2, 5}, {3, 10}, {4, 10}, {5, 30}};
  for (const Case& k : cases) {
    SCOPED_TRACE(sheetScales[k.scaleIndex]);
    SheetFrame f = frameAt(36.25, -14.5, k.scaleIndex);
    EXPECT_EQ(gridStepMinutes(sheetScales[k.scaleIndex]), k.stepMinutes);
    drawPlottingSheet(f);
    platform::setViewPort(chartArea.left, chartArea.top, chartArea.right, chartArea.bottom, true);
    // The latitude line of every whole step on the sheet, away from the labels at its left.
    int lines = 0;
    for (int m = 35 * 60; m <= 38 * 60; m += k.stepMinutes) {
      const SheetPoint p = sheetPoint(f, m / 60.0, -14.5);
      if (p.y < 1 || p.y > 380) continue; // the scale bar and the longitude labels below
      EXPECT_EQ(colourAt(600, p.y), c.sheetGrid) << m << "'";
      ++lines;
    }
    EXPECT_GE(lines, 3);
  }
  SheetFrame f = frameAt(36.25, -14.5, 1);
  f.gridOn = false;
  drawPlottingSheet(f);
  platform::setViewPort(chartArea.left, chartArea.top, chartArea.right, chartArea.bottom, true);
  EXPECT_EQ(countColour(c.sheetGrid), 0) << "G takes the grid away";
  // The bar: 2 nautical miles is 84 pixels at the 5-mile scale; 5 km is 113.
  for (int unit : {0, 1}) {
    f.lengthUnit = unit;
    drawPlottingSheet(f);
    platform::setViewPort(chartArea.left, chartArea.top, chartArea.right, chartArea.bottom, true);
    const int y = 420 - 26, right = 639 - 16;
    int left = right;
    while (left > 0 && platform::getPixel(left - 1, y) == c.sheetLabel) --left;
    EXPECT_EQ(right - left, unit == 0 ? 84 : 113) << "unit " << unit;
  }
}

// The texts of the chart area as drawn: boxes in the chart area's pixels.
struct SheetText {
  int left, top, right, bottom, colour;
  std::string text;
};

std::vector<SheetText> sheetTexts() {
  std::vector<SheetText> texts;
  const platform::GraphSurface& g = platform::graphSurface();
  for (int i = 0; i < g.textCount; ++i) {
    const platform::SurfaceText& t = g.texts[i];
    if (t.top < chartArea.top || t.bottom > chartArea.bottom) continue;
    texts.push_back({t.left, t.top - chartArea.top, t.right, t.bottom - chartArea.top, t.colour,
                     std::string(t.text, t.length)});
  }
  return texts;
}

// A fix in a crowd: six lines through it from all round, a large cocked hat and its
// ellipses round the fix mark.
SheetFrame crowdedSheet(int scaleIndex) {
  SheetFrame f = frameAt(46.6, 19.8, scaleIndex);
  f.fixShown = true;
  std::strcpy(f.fixLabel, "Fix 21:35");
  f.drLatitude += 0.7 / 60;
  f.drLongitude -= 0.9 / 60;
  const char* names[6] = {"Spica 21:35", "Arcturus 21:31", "Vega 21:33 adv", "Regulus 21:29", "Kochab 21:36",
                          "Jupiter 21:34"};
  const double azimuths[6] = {150, 95, 60, 250, 5, 200};
  f.lineCount = 6;
  for (int i = 0; i < 6; ++i) {
    f.lines[i] = SheetLine{azimuths[i], 0.3 * (i % 3) - 0.4, i != 4, ""};
    std::strcpy(f.lines[i].label, names[i]);
  }
  f.ellipse.known = true;
  f.ellipse.major = 1.4;
  f.ellipse.minor = 0.7;
  f.ellipse.majorBearing = 10;
  return f;
}

// Every text on ground of its own: its box holds its letters and cleared ground only
// (no line, grid or ellipse through it), and no two texts share a pixel.
TEST_F(PlottingSheetDrawing, EveryTextStandsOnClearedGroundOfItsOwn) {
  const struct {
    const char* name;
    SheetFrame frame;
  } cases[] = {
      // Meridians 30' apart stand 12 pixels apart at 79 N: two or three through each
      // latitude label.
      {"79 N at 100 miles", frameAt(79.3, 10.5, 5)},
      {"79 S at 50 miles", frameAt(-79.1, -120.2, 4)},
      {"a crowded fix at 2 miles", crowdedSheet(0)},
      {"a crowded fix at 5 miles", crowdedSheet(1)},
      {"a crowded fix at 20 miles", crowdedSheet(3)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    drawPlottingSheet(k.frame);
    platform::setViewPort(chartArea.left, chartArea.top, chartArea.right, chartArea.bottom, true);
    const std::vector<SheetText> texts = sheetTexts();
    EXPECT_GE(texts.size(), 4u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const SheetText& t = texts[i];
      int foreign = 0;
      for (int y = t.top; y <= t.bottom; ++y)
        for (int x = t.left; x <= t.right; ++x) {
          const int c = platform::getPixel(x, y);
          foreign += c != 0 && c != t.colour;
        }
      EXPECT_EQ(foreign, 0) << "pixels of other drawing under \"" << t.text << "\"";
      for (std::size_t j = 0; j < i; ++j) {
        const SheetText& u = texts[j];
        EXPECT_FALSE(t.left <= u.right && u.left <= t.right && t.top <= u.bottom && u.top <= t.bottom)
            << "\"" << t.text << "\" on \"" << u.text << "\"";
      }
    }
  }
}

// Each ellipse named in its own colour beside its own curve; an ellipse a few pixels
// across at a large scale is left unnamed rather than crowd the fix mark.
TEST_F(PlottingSheetDrawing, TheEllipsesAreNamedBesideThem) {
  const ChartColours& c = ChartPalette;
  for (int scaleIndex : {1, 2, 3}) {
    SCOPED_TRACE(sheetScales[scaleIndex]);
    drawPlottingSheet(crowdedSheet(scaleIndex));
    platform::setViewPort(chartArea.left, chartArea.top, chartArea.right, chartArea.bottom, true);
    for (const auto& [name, colour] : {std::pair<std::string, int>{"1 SE", c.ellipseOneSe}, {"95%", c.ellipse95}}) {
      const std::vector<SheetText> texts = sheetTexts();
      const auto it = std::find_if(texts.begin(), texts.end(), [&](const SheetText& t) { return t.text == name; });
      ASSERT_NE(it, texts.end()) << name;
      EXPECT_EQ(it->colour, colour) << name;
      // Its curve within a few letters of the text's box, where the crowd at the fix
      // leaves room.
      int near = 0;
      for (int y = it->top - 32; y <= it->bottom + 32; ++y)
        for (int x = it->left - 32; x <= it->right + 32; ++x) {
          const bool outside = y < it->top || y > it->bottom || x < it->left || x > it->right;
          near += outside && platform::getPixel(x, y) == colour;
        }
      EXPECT_GT(near, 0) << name << " far from its ellipse";
    }
  }
  // At 100 miles the one-standard-error ellipse is 3 pixels across.
  drawPlottingSheet(crowdedSheet(5));
  for (const SheetText& t : sheetTexts()) EXPECT_NE(t.text, "1 SE");
}

TEST(SheetCrossHair, NamesTheMarkOrLineUnderItAndItsPlace) {
  SheetFrame f = frameAt(36.25, -14.5, 1);
  f.fixShown = true;
  std::strcpy(f.fixLabel, "Fix 19:40");
  f.drLatitude += 2.0 / 60;
  f.lineCount = 1;
  f.lines[0] = SheetLine{90, 1.0, true, "Regulus 19:36"};
  EXPECT_EQ(sheetFeatureAt(f, 321, 211).rfind("Fix 19:40  36", 0), 0u) << sheetFeatureAt(f, 321, 211);
  const SheetPoint dr = sheetPoint(f, f.drLatitude, f.drLongitude);
  EXPECT_EQ(sheetFeatureAt(f, static_cast<int>(dr.x) + 2, static_cast<int>(dr.y)).rfind("DR  ", 0), 0u);
  // The line runs north and south a mile east of the DR.
  const SheetPoint p = interceptPoint(f, f.lines[0]);
  EXPECT_EQ(sheetFeatureAt(f, static_cast<int>(std::lround(p.x)) + 1, 60).rfind("Regulus 19:36 position line", 0), 0u);
  EXPECT_EQ(sheetFeatureAt(f, static_cast<int>(dr.x) + 20, static_cast<int>(dr.y)).rfind("Regulus 19:36 azimuth 90", 0),
            0u);
  // Nothing there: only the place, read back from the sheet.
  const std::string place = sheetFeatureAt(f, 100, 400);
  double lat = 0, lon = 0;
  sheetPlace(f, {100, 400}, lat, lon);
  EXPECT_NE(place.find("N"), std::string::npos);
  EXPECT_NE(place.find("W"), std::string::npos);
  EXPECT_EQ(place.find("line"), std::string::npos) << place;
  EXPECT_LT(lat, f.fixLatitude) << "south of the fix";
  EXPECT_LT(lon, f.fixLongitude) << "and west of it";
}

TEST(SheetKeys, ScaleStepsStopAtTheEndsAndTheArrowsMoveAQuarterOfTheSheet) {
  sheetFrame = frameAt(36.25, -14.5, 1);
  const SheetFrame start = sheetFrame;
  for (int k = 0; k < 3; ++k) sheetKey('a');
  EXPECT_EQ(sheetScales[sheetFrame.scaleIndex], 2);
  for (int k = 0; k < 8; ++k) sheetKey('S');
  EXPECT_EQ(sheetScales[sheetFrame.scaleIndex], 100);
  sheetFrame = start;
  sheetKey(console::keyUp);
  EXPECT_NEAR((sheetFrame.centreLatitude - start.centreLatitude) * 60, 2.5, 1e-9) << "half of 5 miles: a quarter sheet";
  sheetKey(console::keyDown);
  sheetKey(console::keyRight);
  const double widthMiles = 639 / 42.0;
  EXPECT_NEAR((sheetFrame.centreLongitude - start.centreLongitude) * 60 * std::cos(rad(36.25)), widthMiles / 4, 1e-6);
  EXPECT_TRUE(sheetKey('g'));
  EXPECT_FALSE(sheetFrame.gridOn);
  EXPECT_FALSE(sheetKey('z')) << "a key the sheet does not hold";
}

} // namespace
