// Drawing the world map: the grid of bearings and distance rings, the coast, the dots
// of the places added, the position lines of the fix's sights and the title bar.
#include <algorithm>
#include <cmath>
#include <string>

#include "astro/angles.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/geographic_data.hpp"
#include "charts/world_map.hpp"
#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/text_builders.hpp"
#include "fix/fix_state.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"
#include "platform/typed_file.hpp"

namespace charts {

using namespace platform;

namespace {

constexpr double coordinateLimit = 32767;

// Distance between the rings for a distance range.
int ringSpacing(int range) {
  struct Step {
    int upTo, spacing;
  };
  static const Step steps[] = {{10, 2},     {25, 5},     {50, 10},     {100, 20},    {250, 50},
                               {500, 100},  {1000, 200}, {3000, 500},  {5000, 1000}, {12000, 2000}};
  for (const Step& s : steps)
    if (range <= s.upTo) return s.spacing;
  return 4000;
}

// Spacing of the bearing lines for the span of bearings on view.
int bearingSpacing(int span) {
  if (span > 200) return 45;
  if (span > 90) return 20;
  if (span > 40) return 10;
  if (span > 17) return 5;
  if (span > 8) return 2;
  return 1;
}

void drawGrid() {
  const ChartColours& c = ChartPalette;
  const MapSettings& m = mapSettings;
  SharedChartSettings& s = chartSettings;
  const double height = chartHeight;
  const int cx = s.zenithX, cy = rounded(m.mapCentreY);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(centreText, centreText);

  int span = 360;
  if (m.mapCentreY == height) span = 180;
  else if (m.mapCentreY > height)
    span = rounded(astro::degrees(2 * std::atan(s.zenithX / (m.mapCentreY - height))));
  const int a = bearingSpacing(span);
  const int n = rounded(static_cast<double>(span) / a);
  s.azimuthStep = a;
  const int labelRadius = rounded(m.mapCentreY < height ? 3 * m.mapCentreY / 4 : m.mapCentreY - height / 3);

  const double limit = m.limitRadius;
  for (int i = -(n / 2); i <= n / 2; ++i) {
    const double phi = astro::radians(a * i);
    setColor(c.grid);
    line(cx, cy, cx + rounded(limit * aspect * std::sin(phi)), rounded(m.mapCentreY - limit * std::cos(phi)));
    setColor(c.gridLabelFirst);
    outTextXY(cx + rounded(labelRadius * aspect * std::sin(phi)), rounded(m.mapCentreY - labelRadius * std::cos(phi)),
              console::fixedText(astro::mod360(a * i + s.viewAzimuth), 3, 0));
  }

  int arcStart = 0, arcEnd = 360;
  if (span == 180) arcEnd = 180;
  else if (span != 360) {
    arcStart = (180 - span) / 2;
    arcEnd = (span + 180) / 2;
    if (arcEnd > 180) arcEnd = 180;
  }
  const int d = ringSpacing(m.distRange);
  const int first = m.outerDist < m.distRange ? 1 : (m.outerDist - m.distRange) / d;
  int last = m.outerDist / d + 2;
  if (last * d > m.limitDist) {
    last = m.limitDist / d;
    setColor(c.limitCircle);
    ellipse(cx, cy, arcStart, arcEnd, rounded(limit * aspect), rounded(limit));
  }
  const double psi = astro::radians(a * (n > 8 ? 2.5 : 1.5));
  for (int i = first; i <= last; ++i) {
    const double r = static_cast<double>(d) * i * height / m.distRange;
    setColor(c.grid);
    ellipse(cx, cy, arcStart, arcEnd, rounded(r * aspect), rounded(r));
    setColor(c.gridLabelSecond);
    outTextXY(cx - rounded(r * aspect * std::sin(psi)), rounded(m.mapCentreY - r * std::cos(psi)),
              console::integerText(static_cast<long long>(d) * i, 5));
  }
}

// The part of the segment inside the chart (Liang-Barsky), drawn with rounded ends.
void drawClipped(const MapFrame& frame, double x1, double y1, double x2, double y2) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1, frame.width - x1, y1, frame.height - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return;
  line(rounded(x1 + t0 * dx), rounded(y1 + t0 * dy), rounded(x1 + t1 * dx), rounded(y1 + t1 * dy));
}

void drawCoast(const MapFrame& frame) {
  const DistanceBearing* table = coastPositions();
  if (table == nullptr) return;
  setColor(ChartPalette.coast);
  const int count = coastPositionCount();
  // Each stretch of coast from one point to the next is drawn when either end is on the
  // chart, cut at the chart's edge: a coast that leaves the chart runs out to the edge
  // and comes back from it, never as a chord across the land between.
  bool havePrevious = false;
  double px = 0, py = 0;
  for (int i = 0; i < count; ++i) {
    if (int16At(geography.coast + static_cast<std::size_t>(i) * coastRecordSize) == coastBreak) {
      havePrevious = false;
      continue;
    }
    double x = 0, y = 0;
    // A point without a bearing (the antipode itself) is passed over: the line joins
    // its neighbours.
    if (!mapPoint(frame, table[i].bearing, table[i].distance, x, y)) continue;
    if (havePrevious && (onMapChart(frame, px, py) || onMapChart(frame, x, y))) drawClipped(frame, px, py, x, y);
    px = x;
    py = y;
    havePrevious = true;
  }
}

void drawPlaces(const MapFrame& frame) {
  const ChartColours& c = ChartPalette;
  const struct {
    PlaceKind kind;
    uint8_t colour;
  } kinds[] = {{PlaceKind::ports, c.portDot},
               {PlaceKind::ocean, c.oceanDot},
               {PlaceKind::countries, c.countryDot},
               {PlaceKind::cities, c.cityDot}};
  for (const auto& k : kinds) {
    const DistanceBearing* table = placePositions(k.kind);
    if (table == nullptr) continue;
    clearPlottedPlaces(k.kind);
    const int count = placeCount(k.kind);
    for (int i = 0; i < count; ++i) {
      int x, y;
      if (!projectMap(frame, table[i].bearing, table[i].distance, x, y)) continue;
      putPixel(x, y, k.colour);
      notePlottedPlace(k.kind, x, y, i);
    }
  }
}

struct ScreenPoint {
  double x = 0, y = 0;
};

// An end of a position line moved along the line into the chart: across the side
// edges for a steep line, the top and bottom for a flat one.
ScreenPoint clampedEnd(ScreenPoint end, ScreenPoint other, bool steep) {
  const double width = chartWidth, height = chartHeight;
  if (steep) {
    const double edge = end.x < 0 ? 0 : (end.x > width ? width : end.x);
    if (edge != end.x && other.x != end.x) {
      end.y += (edge - end.x) * (other.y - end.y) / (other.x - end.x);
      end.x = edge;
    }
  } else {
    const double edge = end.y < 0 ? 0 : (end.y > height ? height : end.y);
    if (edge != end.y && other.y != end.y) {
      end.x += (edge - end.y) * (other.x - end.x) / (other.y - end.y);
      end.y = edge;
    }
  }
  return end;
}

void drawPositionLines() {
  const ChartColours& c = ChartPalette;
  const MapSettings& m = mapSettings;
  const double width = chartWidth, height = chartHeight;
  setTextJustify(centreText, centreText);
  for (int k = 1; k <= fix::sightCount; ++k) {
    const fix::Sight& sight = fix::Sights[k];
    const double theta = astro::radians(sight.Zn - chartSettings.viewAzimuth);
    const double sinT = std::sin(theta), cosT = std::cos(theta);
    // The intercept point, toward the body from the map centre.
    const double reach = height * m.unitFactor * sight.intercept / m.distRange;
    const ScreenPoint p{chartSettings.zenithX + reach * aspect * sinT, m.mapCentreY - reach * cosT};
    // The line runs square to the azimuth as the earth has it, not as the pixels do.
    const double dx = aspect * cosT, dy = sinT;
    const bool steep = std::fabs(cosT) < 0.7;
    ScreenPoint a, b;
    if (steep) {
      a = {p.x + (0 - p.y) / dy * dx, 0};
      b = {p.x + (height - p.y) / dy * dx, height};
    } else {
      a = {0, p.y + (0 - p.x) / dx * dy};
      b = {width, p.y + (width - p.x) / dx * dy};
    }
    if (std::fabs(a.x) > coordinateLimit || std::fabs(a.y) > coordinateLimit || std::fabs(b.x) > coordinateLimit ||
        std::fabs(b.y) > coordinateLimit)
      continue;
    setColor(c.sight);
    line(rounded(a.x), rounded(a.y), rounded(b.x), rounded(b.y));
    const ScreenPoint ca = clampedEnd(a, b, steep), cb = clampedEnd(b, a, steep);
    setColor(c.title);
    outTextXY(rounded((5 * ca.x + cb.x) / 6), rounded((5 * ca.y + cb.y) / 6), sight.bodyName);
  }
}

void drawTitle() { writeTitle(chartPlaceText()); }

} // namespace

void drawWorldMap() {
  selectArea(statusPanel);
  clearViewPort();
  selectArea(chartArea);
  clearViewPort();
  setColor(ChartPalette.frame);
  rectangle(0, 0, chartWidth, static_cast<int>(chartHeight));
  if (chartSettings.gridOn) drawGrid();
  setTextStyle(smallFont, horizontalDirection, userCharSize);
  setUserCharSize(1, 1, 1, 1);
  setTextJustify(leftText, topText);
  const MapFrame frame = currentMapFrame();
  drawCoast(frame);
  drawPlaces(frame);
  if (astro::fixAvailable && mapSettings.linesOn) drawPositionLines();
  drawTitle();
  console::flushKeys();
}

} // namespace charts
