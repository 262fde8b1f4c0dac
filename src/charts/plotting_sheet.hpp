// The plotting sheet: the fix drawn as a navigator plots it on a Mercator sheet of a few
// miles round it, with the DR, each sight's azimuth and position line, the fix and its
// error ellipses. It draws from a frame, so any sheet can be drawn without a fix state.
#pragma once
#include <cstdint>
#include <string>

#include "fix/fix_state.hpp"
#include "fix/position_lines.hpp"

namespace charts {

// The steps of A and S: nautical miles from the centre to the top edge.
constexpr int sheetScaleCount = 6;
constexpr int sheetScales[sheetScaleCount] = {2, 5, 10, 20, 50, 100};
constexpr int sheetLabelLength = 40;

struct SheetLine {
  double azimuth = 0;   // degrees true, from the DR
  double intercept = 0; // nautical miles from the DR along the azimuth, toward positive
  bool included = true; // in the fix: drawn solid, else dotted
  char label[sheetLabelLength] = {}; // body, time, and whether it was moved
};

// Everything one drawing of the sheet needs.
struct SheetFrame {
  double centreLatitude = 0, centreLongitude = 0; // degrees, north and east positive
  int scaleIndex = 1;                              // into sheetScales
  int width = 639;                                 // pixels of the chart area
  double height = 420;
  bool gridOn = true;
  int lengthUnit = 0; // the scale bar's: 0 nautical miles, 1 kilometres, 2 statute miles
  double drLatitude = 0, drLongitude = 0;
  bool fixShown = false; // an iterated fix; else the lines stand round the DR alone
  double fixLatitude = 0, fixLongitude = 0;
  char fixLabel[sheetLabelLength] = {};
  SheetLine lines[fix::maxSights];
  int lineCount = 0;
  fix::ErrorEllipse ellipse; // one standard error; the 95% one is drawn from it
};

struct SheetPoint {
  double x = 0, y = 0; // pixels of the chart area, y down
};

// Meridional parts of a latitude on the sphere, minutes of arc: the Mercator sheet's
// northing (degrees in; latitudes beyond 89.9 degrees are taken as 89.9).
double meridionalParts(double latitude);
// Pixels to a nautical mile at the sheet's centre latitude.
double sheetPixelsPerMile(const SheetFrame& frame);
SheetPoint sheetPoint(const SheetFrame& frame, double latitude, double longitude);
// The place at a point of the sheet, degrees.
void sheetPlace(const SheetFrame& frame, SheetPoint point, double& latitude, double& longitude);
// The place `north` and `east` nautical miles from another, by mid-latitude sailing.
void offsetPlace(double latitude, double longitude, double north, double east, double& toLatitude,
                 double& toLongitude);
// Minutes of arc between grid lines at a scale.
int gridStepMinutes(int scaleMiles);
// Where a sight's position line crosses its azimuth line: the intercept from the DR.
SheetPoint interceptPoint(const SheetFrame& frame, const SheetLine& line);

// The sheet of the fix state: the DR, the fix, each sight's line from the DR and the
// error ellipse, centred on the fix at the smallest scale that shows the DR and the 95%
// ellipse.
SheetFrame sheetFrameOf(const fix::FixData& fix, const fix::Sight* sights, int count, int lengthUnit);

// The sheet in the chart area of the surface.
void drawPlottingSheet(const SheetFrame& frame);
// What the cross-hair at (x, y) of the chart area names: the mark or line within a few
// pixels, and the place there.
std::string sheetFeatureAt(const SheetFrame& frame, int x, int y);

// After Show Fix: "Do you want the graphics", and the sheet on Yes.
void offerPlottingSheet();

// The chart loop's side: the visit's frame, its keys, status line and help.
extern SheetFrame sheetFrame;
// From the fix state, then the chart loop; returns at once when graphics are unavailable.
void openPlottingSheet();
void resetSheetSettings();
void drawSheet();
void sheetStatus();
bool sheetKey(uint8_t key);
void sheetIdentify(int& x, int& y);
void sheetHelp();

} // namespace charts
