// What the two charts share, set up once at start: whether graphics can be shown, the
// colour table, the small images drawn with OR and XOR, the screen layout and the
// scale limits.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/graphics_surface.hpp"

namespace charts {

// A screen coordinate from a computed one: to the nearest pixel, halves away from zero.
inline int rounded(double v) { return static_cast<int>(std::lround(v)); }

extern bool graphicsUnavailable;
extern std::string graphicsUnavailableReason; // said at start-up, and again when a chart is asked for
extern bool colourDisplay;
extern int graphDriver, graphMode;
extern double aspect;          // horizontal stretch that keeps circles round
extern double skyScaleLimit;   // smallest altitude range, degrees
extern double mapScaleLimit;   // smallest distance range, nautical miles

struct ChartColours {
  uint8_t crossHair, star, moonLit, sun, radiant[3], grid, gridLabelFirst, gridLabelSecond, sight, frame, title,
      bodyName, faintName, constellationDot, constellationName, statusLabel, statusValue, note, skyNight, skyTwilight,
      skyDay, moonDark, outline, portDot, portName, oceanDot, oceanName, coast, countryDot, countryName, cityDot,
      cityName, limitCircle, highlight,
      // The plotting sheet's.
      sheetGrid, sheetLabel, positionLine, azimuthLine, drMark, fixMark, ellipseOneSe, ellipse95;
};

extern ChartColours ChartPalette;
// The colour table for a colour display, or the one for a monochrome display.
ChartColours chartColoursFor(bool colour);

struct ScreenArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool clip = true;
};

extern ScreenArea chartArea, statusPanel, titleBar, noteBox, designationBox;
extern int maxX, maxY;
extern int chartWidth;      // pixels
extern double chartHeight;  // pixels
void selectArea(const ScreenArea& area);
// Selects a panel of the layout, clears it and frames it in the frame colour, with the
// 8 x 8 font left-top justified for what is written in it.
void openPanel(const ScreenArea& area);
// One line on the title bar in the title colour, in place of what it showed.
void writeTitle(const std::string& text);
// "  Lat ..., Long ..." of the chart's place, as both charts' titles begin.
std::string chartPlaceText();

struct ChartImages {
  platform::GraphImage starDisc[5]; // ring of radius 1, discs of radius 2 to 5
  platform::GraphImage twoPixel, crossHair, cluster, nebula, radiant;
  platform::GraphImage gibbousMoon[8]; // lit toward 0, 45, ..., 315 degrees
};

extern ChartImages images;

// Once during start-up; leaves the screen in text mode.
void initGraphics();
// The parts of initGraphics that need no display, for tests: the colour table, the
// layout and limits, and the images.
void setUpChartLayout();
void buildChartImages();

} // namespace charts
