#include "charts/world_map.hpp"

#include <cmath>
#include <string>

#include "astro/angles.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/sky_view.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "console/units.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_state.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"

namespace charts {

using namespace platform;

MapSettings mapSettings;

namespace {

constexpr double kilometresPerMile = 1.8531823, statuteMilesPerMile = 1.151516;
// The steps of U: kilometres from nautical miles, statute miles from kilometres, and
// nautical miles from statute miles.
constexpr double unitSteps[3] = {1.8531823, 0.621372, 0.86842};
constexpr int identifySpiral = 32;

double chartHeightPixels() { return chartHeight; }

// Cut down to whole hundreds above 400, else to whole tens.
double cutDown(double value) {
  const double step = value > 400 ? 100 : 10;
  return std::floor(value / step) * step;
}

// The limits that follow the unit: the antipode and the narrowest range.
void unitLimits() {
  MapSettings& m = mapSettings;
  m.limitDist = static_cast<int>(std::lround(10800 * m.unitFactor));
  m.scaleLimit = mapScaleLimit * m.unitFactor;
}

const char* unitText() {
  switch (console::ltunit) {
  case 1: return "km  ";
  case 2: return "mile";
  default: return "nm  ";
  }
}

struct KindLook {
  PlaceKind kind;
  uint8_t dot, name;
};

// The kinds in the order they are tried, with their colours.
void kindLooks(KindLook (&looks)[4]) {
  const ChartColours& c = ChartPalette;
  looks[0] = {PlaceKind::ports, c.portDot, c.portName};
  looks[1] = {PlaceKind::ocean, c.oceanDot, c.oceanName};
  looks[2] = {PlaceKind::countries, c.countryDot, c.countryName};
  looks[3] = {PlaceKind::cities, c.cityDot, c.cityName};
}

bool onChart(int x, int y) { return x > 0 && x < chartWidth && y > 0 && y < chartHeightPixels(); }

// The screen y of the map's centre and the limit circle's radius, from the distances.
void placeCentreAndLimit() {
  MapSettings& m = mapSettings;
  m.mapCentreY = m.outerDist * chartHeightPixels() / m.distRange;
  m.limitRadius = m.limitDist * chartHeightPixels() / m.distRange;
}

} // namespace

double unitFactorFor(int unit) {
  switch (unit) {
  case 1: return kilometresPerMile;
  case 2: return statuteMilesPerMile;
  default: return 1;
  }
}

void roundDistanceSettings(double outerDist, double distRange) {
  MapSettings& m = mapSettings;
  double range = cutDown(distRange);
  // Cutting down must not take the range below its limit: then up to the next whole
  // step above it.
  const double narrowest = m.scaleLimit + 10;
  if (range < narrowest) {
    const double step = narrowest > 400 ? 100 : 10;
    range = std::ceil(narrowest / step) * step;
  }
  m.outerDist = static_cast<int>(cutDown(outerDist < 0 ? 0 : outerDist));
  m.distRange = static_cast<int>(range);
  placeCentreAndLimit();
}

void resetMapSettings() {
  MapSettings& m = mapSettings;
  resetSharedChartSettings();
  m.unitFactor = unitFactorFor(console::ltunit);
  unitLimits();
  m.linesOn = true;
  m.outerDist = 3000;
  m.distRange = 6000;
  placeCentreAndLimit();
}

void switchPositionLinesOn() { mapSettings.linesOn = true; }

void moveViewNorth() {
  const MapSettings& m = mapSettings;
  double outer = m.outerDist + m.distRange / 4.0, range = m.distRange;
  if (outer > m.limitDist) outer = m.limitDist;
  // The centre's screen y must stay within 16-bit screen coordinates.
  if (outer / range > 32767 / chartHeightPixels()) range *= 2;
  roundDistanceSettings(outer, range);
}

namespace {
// The bottom edge no further than the antipode on the other side.
double bottomWithinAntipode(double outer, double range) {
  return outer - range < -mapSettings.limitDist ? range - mapSettings.limitDist : outer;
}
} // namespace

void moveViewSouth() {
  const MapSettings& m = mapSettings;
  double outer = m.outerDist - m.distRange / 4.0;
  if (outer < 0) outer = 0;
  roundDistanceSettings(bottomWithinAntipode(outer, m.distRange), m.distRange);
}

void widenView() {
  const MapSettings& m = mapSettings;
  const double centre = m.outerDist - m.distRange / 2.0;
  double range = 2.0 * m.distRange;
  if (range > 2.0 * m.limitDist) range = 2.0 * m.limitDist;
  double outer = centre + range / 2;
  if (outer > m.limitDist) outer = m.limitDist;
  roundDistanceSettings(bottomWithinAntipode(outer, range), range);
}

void narrowView() {
  const MapSettings& m = mapSettings;
  const double centre = m.outerDist - m.distRange / 2.0;
  double range = m.distRange / 2.0;
  if (range < m.scaleLimit + 10) range = m.scaleLimit + 10;
  double outer = centre + range / 2;
  if (outer < 0) outer = 0;
  roundDistanceSettings(outer, range);
}

void nextDistanceUnit() {
  MapSettings& m = mapSettings;
  const int unit = console::ltunit > 2 ? 0 : console::ltunit;
  const double factor = unitSteps[unit];
  const double centre = (m.outerDist - m.distRange / 2.0) * factor;
  double range = m.distRange * factor;
  console::ltunit = static_cast<uint8_t>((unit + 1) % 3);
  m.unitFactor = unitFactorFor(console::ltunit);
  unitLimits();
  if (range > 2.0 * m.limitDist) range = 2.0 * m.limitDist;
  double outer = centre + range / 2;
  if (outer > m.limitDist) outer = m.limitDist;
  roundDistanceSettings(outer, range);
}

MapFrame currentMapFrame() {
  const MapSettings& m = mapSettings;
  MapFrame f;
  f.viewAzimuth = chartSettings.viewAzimuth;
  f.pixelsPerMile = chartHeightPixels() * m.unitFactor / m.distRange;
  f.centreX = chartSettings.zenithX;
  f.centreY = m.mapCentreY;
  f.aspect = aspect;
  f.width = chartWidth;
  f.height = chartHeightPixels();
  return f;
}

void worldMapChoice() {
  console::putLine();
  console::put("   World Map !");
  console::putLine();
  console::putLine();
  if (graphicsUnavailable) {
    // Said before any question: a position typed for a map that cannot be drawn is lost.
    console::putLine("   The charts are unavailable: " + graphicsUnavailableReason);
    console::putLine("   Press a key to return to the menu");
    console::waitKey();
    return;
  }
  double lat = fix::CurLat, lon = fix::CurLong;
  if (fix::noFix) {
    fix::askPosition(fix::CurLat, fix::CurLong);
    lat = fix::CurLat;
    lon = fix::CurLong;
    astro::fixAvailable = false;
  } else {
    console::put("  Use fix position  ");
    if (console::askYes()) {
      lat = fix::fixData.FixLat;
      lon = fix::fixData.FixLong;
    } else {
      fix::askPosition(fix::CurLat, fix::CurLong);
      lat = fix::CurLat;
      lon = fix::CurLong;
    }
    astro::fixAvailable = true;
  }
  astro::chartLat = astro::radians(lat);
  astro::chartLong = astro::radians(lon);
  openWorldMapOnly();
}

void mapStatus() {
  const ChartColours& c = ChartPalette;
  const MapSettings& m = mapSettings;
  const SharedChartSettings& s = chartSettings;
  openPanel(statusPanel);
  const int bottom = m.outerDist - m.distRange;
  std::string bottomText = bottom >= 0 ? console::integerText(bottom, 6) : std::string("-");
  if (bottom < 0) bottomText += console::integerText(-bottom, 5);
  setColor(c.statusLabel);
  moveTo(0, 3);
  outText(" Azimuth : ");
  setColor(c.statusValue);
  outText(console::integerText(s.viewAzimuth, 3));
  setColor(c.statusLabel);
  outText("  Distance : ");
  setColor(c.statusValue);
  outText(bottomText + ".." + console::integerText(m.outerDist, 6) + " " + unitText());
  setColor(c.statusLabel);
  outText("  Rot : " + console::integerText(s.azimuthStep, 3));
  const bool lines = astro::fixAvailable && m.linesOn;
  outTextXY(0, 16, std::string(" A/S   L/R U/D  Spc  F1   Esc   . G     P     T     O    ") +
                       (astro::fixAvailable ? "D" : " "));
  outTextXY(0, 27, std::string(" Size  Rot Dist Go   Help Exit  ? ") + (s.gridOn ? "Grid" : "    ") + "  " +
                       (featureOnMap(MapFeature::ports) ? "Port" : "    ") + "  " +
                       (featureOnMap(MapFeature::places) ? "City" : "    ") + "  " +
                       (featureOnMap(MapFeature::ocean) ? "Sea" : "   ") + "  " + (lines ? "Lines" : "     "));
}

bool mapKey(uint8_t key) {
  if (sharedChartKey(key)) return true;
  switch (key) {
  case console::keyUp: moveViewNorth(); return true;
  case console::keyDown: moveViewSouth(); return true;
  case 'S': case 's': widenView(); return true;
  case 'A': case 'a': narrowView(); return true;
  case 'P': case 'p': addPlaces(MapFeature::ports); return true;
  case 'O': case 'o': addPlaces(MapFeature::ocean); return true;
  case 'T': case 't': addPlaces(MapFeature::places); return true;
  case 'D': case 'd':
    if (astro::fixAvailable) mapSettings.linesOn = !mapSettings.linesOn;
    return true;
  case 'U': case 'u': nextDistanceUnit(); return true;
  default: return false;
  }
}

void mapIdentify(int& x, int& y) {
  if (!spiralSearch(x, y, identifySpiral, [](int px, int py) { return onChart(px, py) && getPixel(px, py) != 0; }))
    return;
  const int colour = getPixel(x, y);
  KindLook looks[4];
  kindLooks(looks);
  for (const KindLook& look : looks) {
    if (colourDisplay && colour != look.dot) continue;
    const int record = plottedPlaceAt(look.kind, x, y);
    if (record < 0) continue;
    setColor(look.name);
    setTextJustify(leftText, topText);
    outTextXY(x, y, placeRecord(look.kind, record).placeName);
    return;
  }
}

void mapHelp() {
  console::putLine();
  for (const char* line : {" Esc    Exit", " SpaceBar  Redraw screen", " Left/Right   Rotate  Azimuth settings",
                           " Up/Down   Dec/Inc Distance setting", " A/S    Dec/Inc Distance range",
                           " K/L    Dec/Inc rotation speed", " P   To add Ports of the world", " G   To remove Grid",
                           " O   To add Ocean features", " D   To remove position lines",
                           " T   To add City & Country features", " U   To change distance units", " F1     This help",
                           " Home   To reset initial settings"})
    console::putLine(line);
  if (!chartState.mapOnly)
    console::putLine(chartState.opening == ChartKind::plottingSheet ? " M   To show the Plotting Sheet" : " M   To show Stars");
  console::putLine(" .   To use cross-hair - then use cursor keys and ? or Enter");
  console::putLine("     Press SpaceBar when finished   S/F to change cursor speed");
  console::putLine(" F10    Save the chart as a picture");
}

} // namespace charts
