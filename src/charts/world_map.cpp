#include "charts/world_map.hpp"

#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"

namespace charts {

using namespace platform;

void resetMapSettings() {}
void switchPositionLinesOn() {}
void computeCoastPositions() { chartState.coastReady = true; }
void holdFeatureScreenTables() {}
void releaseFeatureScreenTables() {}
void releaseMapTables() { chartState.coastReady = false; }

void drawWorldMap() {
  selectArea(chartArea);
  clearViewPort();
  setColor(ChartPalette.frame);
  rectangle(0, 0, chartWidth, static_cast<int>(chartHeight));
  selectArea(titleBar);
  clearViewPort();
  rectangle(0, 0, titleBar.right - titleBar.left, titleBar.bottom - titleBar.top);
  setColor(ChartPalette.title);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, topText);
  outTextXY(0, 3, "  World map");
}

void mapStatus() {
  selectArea(statusPanel);
  clearViewPort();
  setColor(ChartPalette.frame);
  rectangle(0, 0, statusPanel.right - statusPanel.left, statusPanel.bottom - statusPanel.top);
}

bool mapKey(uint8_t key) {
  switch (key) {
  case console::keyEscape: chartState.visitOver = true; return true;
  case ' ': chartState.redraw = true; return true;
  case 'M': case 'm': switchChart(); return true;
  case '.': crossHair(); return true;
  default: return false;
  }
}

void mapIdentify(int&, int&) {}

void mapHelp() {
  console::putLine();
  console::putLine(" Esc    Exit");
  console::putLine(" F10    Save the chart as a picture");
}

} // namespace charts
