#include "charts/chart_loop.hpp"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/plotting_sheet.hpp"
#include "charts/sky_view.hpp"
#include "charts/world_map.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "platform/chart_picture.hpp"
#include "platform/graphics_display.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/graphics_text.hpp"

namespace charts {

using namespace platform;

ChartLoopState chartState;
SharedChartSettings chartSettings;

namespace {

constexpr int startStep = 5;
constexpr int rotationSteps[] = {1, 2, 5, 10, 20, 45, 90};

void drawCurrentChart() {
  switch (chartState.current) {
  case ChartKind::skyView: drawSkyView(); break;
  case ChartKind::worldMap: drawWorldMap(); break;
  case ChartKind::plottingSheet: drawSheet(); break;
  }
  // A presenter that fell back on the way in says so once, on the title bar.
  const std::string notice = takeGraphicsNotice();
  if (!notice.empty()) writeTitle("  " + notice);
}

void drawCurrentStatus() {
  switch (chartState.current) {
  case ChartKind::skyView: skyStatus(); break;
  case ChartKind::worldMap: mapStatus(); break;
  case ChartKind::plottingSheet: sheetStatus(); break;
  }
}

// The chart's own key table; false for a key it does not hold.
bool chartKey(uint8_t key) {
  switch (chartState.current) {
  case ChartKind::skyView: return skyKey(key);
  case ChartKind::worldMap: return mapKey(key);
  case ChartKind::plottingSheet: return sheetKey(key);
  }
  return false;
}

void identify(int& x, int& y) {
  switch (chartState.current) {
  case ChartKind::skyView: skyIdentify(x, y); break;
  case ChartKind::worldMap: mapIdentify(x, y); break;
  case ChartKind::plottingSheet: sheetIdentify(x, y); break;
  }
}

void holdSkyLists() {
  chartState.skyListsHeld = true;
  chartState.plottedBodyCount = 0;
  chartState.constellationDotCount = 0;
  chartState.sightListHeld = astro::fixAvailable;
  chartState.plottedSightCount = 0;
}

void releaseSkyLists() {
  chartState.skyListsHeld = false;
  chartState.plottedBodyCount = 0;
  chartState.constellationDotCount = 0;
}

void graphicsAgain() {
  setGraphMode(graphMode);
  graphDefaults();
  clearDevice();
}

void runKey(uint8_t key) {
  if (key == console::keyF10) {
    saveChartPictureKey();
    return;
  }
  if (!chartKey(key)) showChartHelp();
}

} // namespace

void resetSharedChartSettings() {
  SharedChartSettings& c = chartSettings;
  c.viewAzimuth = 0;
  c.azimuthStep = 45;
  c.gridOn = true;
  c.zenithX = chartWidth / 2;
}

void resetChartSettings() {
  resetSkySettings();
  resetMapSettings();
}

bool sharedChartKey(uint8_t key) {
  switch (key) {
  case console::keyEscape: chartState.visitOver = true; return true;
  case ' ': chartState.redraw = true; return true;
  case console::keyHome:
    resetChartSettings();
    chartState.redraw = true;
    return true;
  case console::keyRight: rotateRight(); return true;
  case console::keyLeft: rotateLeft(); return true;
  case 'L': case 'l': rotationStepUp(); return true;
  case 'K': case 'k': rotationStepDown(); return true;
  case 'G': case 'g': chartSettings.gridOn = !chartSettings.gridOn; return true;
  case 'M': case 'm': switchChart(); return true;
  case '.': crossHair(); return true;
  default: return false;
  }
}

void rotateRight() {
  SharedChartSettings& c = chartSettings;
  c.viewAzimuth += c.azimuthStep;
  if (c.viewAzimuth >= 360) c.viewAzimuth -= 360;
  c.viewAzimuth -= c.viewAzimuth % c.azimuthStep;
}

void rotateLeft() {
  SharedChartSettings& c = chartSettings;
  if (c.viewAzimuth < c.azimuthStep) c.viewAzimuth += 360;
  c.viewAzimuth -= c.azimuthStep;
  c.viewAzimuth -= c.viewAzimuth % c.azimuthStep;
}

void rotationStepUp() {
  for (int step : rotationSteps)
    if (step > chartSettings.azimuthStep) {
      chartSettings.azimuthStep = step;
      return;
    }
}

void rotationStepDown() {
  for (int i = static_cast<int>(std::size(rotationSteps)) - 1; i >= 0; --i)
    if (rotationSteps[i] < chartSettings.azimuthStep) {
      chartSettings.azimuthStep = rotationSteps[i];
      return;
    }
}

void openSkyView(bool allStars) {
  if (graphicsUnavailable) return;
  chartState.allStars = allStars;
  chartState.mapOnly = false;
  chartState.opening = ChartKind::skyView;
  chartLoop();
}

void openWorldMapOnly() {
  if (graphicsUnavailable) return;
  console::put("   Please wait...Some time...");
  computeCoastPositions();
  chartState.current = chartState.opening = ChartKind::worldMap;
  chartState.mapOnly = true;
  chartLoop();
}

void chartLoop() {
  setGraphMode(graphMode);
  chartState.portsReady = chartState.oceanReady = chartState.placesReady = false;
  if (!chartState.mapOnly) chartState.coastReady = false;
  chartState.visitOver = false;
  switchPositionLinesOn();
  if (!chartState.mapOnly) {
    chartState.current = chartState.opening;
    if (chartState.current == ChartKind::skyView) holdSkyLists();
  }
  resetChartSettings();
  console::flushKeys();
  clearDevice();
  graphDefaults();
  drawCurrentChart();
  for (;;) {
    chartState.redraw = false;
    drawCurrentStatus();
    do {
      runKey(console::readKey());
      if (chartState.visitOver || chartWindowLost()) {
        endChartVisit();
        return;
      }
      drawCurrentStatus();
    } while (!chartState.redraw);
    drawCurrentChart();
  }
}

void showChartHelp() {
  restoreCrtMode();
  switch (chartState.current) {
  case ChartKind::skyView: skyHelp(); break;
  case ChartKind::worldMap: mapHelp(); break;
  case ChartKind::plottingSheet: sheetHelp(); break;
  }
  console::readKey();
  backToChart();
}

void backToChart() {
  graphicsAgain();
  openPanel(statusPanel);
  chartState.redraw = true;
}

void switchChart() {
  if (chartState.mapOnly) return;
  if (chartState.current != ChartKind::worldMap) {
    if (chartState.current == ChartKind::skyView) releaseSkyLists();
    holdFeatureScreenTables();
    if (!chartState.coastReady) computeCoastPositions();
    chartState.current = ChartKind::worldMap;
  } else {
    releaseFeatureScreenTables();
    if (chartState.opening == ChartKind::skyView) holdSkyLists();
    chartState.current = chartState.opening;
  }
  chartState.redraw = true;
}

void crossHair() {
  selectArea(chartArea);
  setTextStyle(smallFont, horizontalDirection, 4);
  setTextJustify(leftText, topText);
  const int width = chartWidth;
  const double height = chartHeight;
  int step = startStep;
  int x = width / 2;
  int y = static_cast<int>(std::lround(height / 2));
  putImage(x - 5, y - 5, images.crossHair, PutMode::xorPut);
  for (;;) {
    const uint8_t key = console::readKey();
    if (chartWindowLost()) return;
    putImage(x - 5, y - 5, images.crossHair, PutMode::xorPut);
    const int s = step;
    switch (key) {
    case console::keyUp: if (y > 2 * s + 5) y -= 2 * s; break;
    case console::keyDown: if (y < height - 2 * s - 5) y += 2 * s; break;
    case console::keyLeft: if (x > 2 * s + 5) x -= 2 * s; break;
    case console::keyRight: if (x < width - 2 * s - 5) x += 2 * s; break;
    case console::keyHome:
      if (x > s + 5 && y > s + 5) x -= s, y -= s;
      break;
    case console::keyPageUp:
      if (x < width - s - 5 && y > s + 5) x += s, y -= s;
      break;
    case console::keyEnd:
      if (x > s + 5 && y < height - s - 5) x -= s, y += s;
      break;
    case console::keyPageDown:
      if (x < width - s - 5 && y < height - s - 5) x += s, y += s;
      break;
    case 'F': case 'f': if (step < 50) step *= 2; break;
    case 'S': case 's': if (step > 1) step /= 2; break;
    case console::keyEnter: case '?': case '/':
      identify(x, y);
      selectArea(chartArea);
      setTextStyle(smallFont, horizontalDirection, 4);
      setTextJustify(leftText, topText);
      break;
    case console::keyEscape: case ' ': return;
    default: break;
    }
    putImage(x - 5, y - 5, images.crossHair, PutMode::xorPut);
  }
}

void endChartVisit() {
  const std::string lost = takeChartWindowLoss();
  releaseSkyLists();
  chartState.sightListHeld = false;
  chartState.plottedSightCount = 0;
  releaseMapTables();
  endGraphicsVisit();
  if (!lost.empty()) {
    console::put(" The chart window was lost: " + lost + ".");
    console::putLine();
    console::put(" The charts are drawn in the terminal from now on.");
    console::putLine();
    // The menu would draw over the lines at once: they stand until a key typed after them.
    console::flushKeys();
    console::waitKey();
  }
}

namespace {

// The title bar as it was before F10's notice covered it, and as the notice left it: a
// picture saved while the notice still stands shows the title, not the notice.
constexpr int titleRows = 15;
uint8_t titleBeforeNotice[titleRows][surfaceWidth];
uint8_t titleWithNotice[titleRows][surfaceWidth];
bool noticeOnTitle = false;

} // namespace

void saveChartPictureKey() {
  GraphSurface& surface = graphSurface();
  if (noticeOnTitle && std::memcmp(surface.pixels, titleWithNotice, sizeof titleWithNotice) == 0) {
    std::memcpy(surface.pixels, titleBeforeNotice, sizeof titleBeforeNotice);
    ++surface.changes;
  }
  std::memcpy(titleBeforeNotice, surface.pixels, sizeof titleBeforeNotice);
  std::string name, error;
  const bool saved = saveChartPicture(surface, name, error);
  const ViewPort view = getViewSettings();
  writeTitle(saved ? "  Picture saved as " + name : "  Picture not saved: " + error);
  setViewPort(view.left, view.top, view.right, view.bottom, view.clip);
  std::memcpy(titleWithNotice, surface.pixels, sizeof titleWithNotice);
  noticeOnTitle = true;
}

} // namespace charts
