// The chart loop the charts live in: graphics on, the key loop with its redraw rule,
// the help screens' switch to text and back, the cross-hair, the switch between the
// chart a visit opened with (the sky view or the plotting sheet) and the world map, and
// the return to the text screen.
#pragma once
#include <cstdint>

namespace charts {

enum class ChartKind { skyView, worldMap, plottingSheet };

// A point drawn on the chart and what it stands for.
struct PlottedPoint {
  int16_t x = 0, y = 0;
  int16_t number = 0; // record, constellation or observation number
};

constexpr int plottedBodyCapacity = 650, constellationDotCapacity = 87, plottedSightCapacity = 30;

struct ChartLoopState {
  ChartKind current = ChartKind::skyView;
  ChartKind opening = ChartKind::skyView; // the chart M comes back to from the world map
  bool mapOnly = false;  // opened from the main menu for the world map alone
  bool allStars = false; // the sky view draws the star catalogue
  bool redraw = false;
  bool visitOver = false;
  bool portsReady = false, oceanReady = false, placesReady = false, coastReady = false;
  bool skyListsHeld = false, sightListHeld = false;
  PlottedPoint plottedBodies[plottedBodyCapacity];
  int plottedBodyCount = 0;
  PlottedPoint constellationDots[constellationDotCapacity];
  int constellationDotCount = 0;
  PlottedPoint plottedSights[plottedSightCapacity];
  int plottedSightCount = 0;
};

extern ChartLoopState chartState;

// Settings the sky view and the world map share; each chart's reset sets them.
struct SharedChartSettings {
  int viewAzimuth = 0; // azimuth (bearing) up the chart's centre line, whole degrees
  int azimuthStep = 45; // rotation step: 1, 2, 5, 10, 20, 45 or 90
  bool gridOn = true;
  int zenithX = 0; // screen x of the chart's centre line: chart width div 2
};

extern SharedChartSettings chartSettings;

// North up, step 45, grid on, the centre line mid-chart: part of either chart's reset.
void resetSharedChartSettings();
// Both charts' settings to their start: the start of a visit, and Home in either chart.
void resetChartSettings();
// The keys both charts' tables hold alike: Esc, Space, Home, Right, Left, L, K, G, M and
// "."; false for any other key.
bool sharedChartKey(uint8_t key);

// The rotation keys of both charts: Right, Left, L (step up) and K (step down).
void rotateRight();
void rotateLeft();
void rotationStepUp();
void rotationStepDown();

// Entries: both return at once when graphics are unavailable.
void openSkyView(bool allStars);
void openWorldMapOnly();

void chartLoop();
void crossHair();

// What the cross-hair points at: a square spiral out from (x, y) (right, down, left,
// up), sides 1, 2, 3, ... up to maxSide, stopping at the first point `found` accepts;
// (x, y) moves there.
template <typename Found> bool spiralSearch(int& x, int& y, int maxSide, Found found) {
  int px = x, py = y;
  if (found(px, py)) return true;
  int dx = 1, dy = 0;
  for (int side = 1; side <= maxSide; ++side) {
    for (int turn = 0; turn < 2; ++turn) {
      for (int step = 0; step < side; ++step) {
        px += dx;
        py += dy;
        if (found(px, py)) {
          x = px;
          y = py;
          return true;
        }
      }
      const int t = dx;
      dx = -dy;
      dy = t;
    }
  }
  return false;
}

void endChartVisit();
// Text mode, the current chart's help lines, a key, and graphics again.
void showChartHelp();
// From a text page of a chart visit back to graphics, the chart to be drawn again.
void backToChart();
// M: from the sky view or the plotting sheet to the world map and back (not in a
// map-only visit).
void switchChart();
// The chart's picture saved as a PNG; its name (or why it failed) on the title bar.
void saveChartPictureKey();

} // namespace charts
