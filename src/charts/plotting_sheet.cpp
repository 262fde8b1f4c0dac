#include "charts/plotting_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "astro/angles.hpp"
#include "astro/calendar.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/units.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"

namespace charts {

using namespace platform;

SheetFrame sheetFrame;

namespace {

constexpr double minutesPerRadian = 10800 / astro::pi;
constexpr double highestSheetLatitude = 89.9;
constexpr double kilometresPerNauticalMile = 1.852, statuteMilesPerNauticalMile = 1.150779448;
// What a sheet must show at its first scale lies within this share of the half height.
constexpr double firstScaleMargin = 0.8;
// The azimuth line runs from behind the DR and the intercept to beyond them, pixels.
constexpr double azimuthLineBehind = 20, azimuthLineBeyond = 60;
constexpr int scaleBarLongest = 160;    // pixels
constexpr int identifyMarkRadius = 6;   // pixels from a mark's centre
constexpr double identifyLineDistance = 3;
constexpr int ellipseSteps = 72;
constexpr char degreeSign = '\xF8';

SheetFrame homeFrame;

using astro::cosDeg;
using astro::sinDeg;

double wrappedLongitude(double longitude) {
  while (longitude > 180) longitude -= 360;
  while (longitude <= -180) longitude += 360;
  return longitude;
}

double centreX(const SheetFrame& f) { return f.width / 2; }
double centreY(const SheetFrame& f) { return f.height / 2; }
double scaleMiles(const SheetFrame& f) { return sheetScales[std::clamp(f.scaleIndex, 0, sheetScaleCount - 1)]; }

bool finite(SheetPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The part of the line p + t * (dx, dy), t from t0 to t1, inside the chart area
// (Liang-Barsky); false when none of it is.
bool clipped(const SheetFrame& f, SheetPoint p, double dx, double dy, double& t0, double& t1) {
  if (!finite(p)) return false;
  const double edges[4][2] = {{-dx, p.x}, {dx, f.width - p.x}, {-dy, p.y}, {dy, f.height - p.y}};
  for (const auto& [q, r] : edges) {
    if (q == 0) {
      if (r < 0) return false;
      continue;
    }
    const double t = r / q;
    if (q < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  return t0 <= t1;
}

void segment(SheetPoint a, SheetPoint b) { line(rounded(a.x), rounded(a.y), rounded(b.x), rounded(b.y)); }

SheetPoint along(SheetPoint p, double dx, double dy, double t) { return {p.x + t * dx, p.y + t * dy}; }

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "36°15'N": a grid line's label, whole minutes.
std::string gridLabel(double degrees, char positive, char negative) {
  const long minutes = std::lround(std::fabs(degrees) * 60);
  char text[24];
  std::snprintf(text, sizeof text, "%ld%c%02ld'%c", minutes / 60, degreeSign, minutes % 60,
                degrees < 0 ? negative : positive);
  return text;
}

std::string placeText(double latitude, double longitude) {
  return trimmed(console::anglestr(latitude, 2)) + " " + trimmed(console::anglestr(longitude, 3));
}

// Where the sheet's texts stand: each on ground of its own, cleared before it is written
// so that no line runs through its letters.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct LabelGround {
  std::vector<Box> taken;
};

constexpr int labelMargin = 1; // pixels cleared round a text's glyphs

Box textBox(int x, int y, const std::string& text) {
  return {x - labelMargin, y - labelMargin, x + textWidth(text) - 1 + labelMargin, y + textHeight(text) - 1 + labelMargin};
}

bool overlapping(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Free ground: inside the chart area, clear of the texts already placed and of anything
// drawn but the grid, which a text may stand over.
bool freeGround(const SheetFrame& f, const LabelGround& ground, const Box& box) {
  if (box.left < 0 || box.top < 0 || box.right > f.width || box.bottom > f.height) return false;
  for (const Box& t : ground.taken)
    if (overlapping(t, box)) return false;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const int c = getPixel(x, y);
      if (c != 0 && c != ChartPalette.sheetGrid) return false;
    }
  return true;
}

void writeLabel(LabelGround& ground, int x, int y, const std::string& text, int colour) {
  const Box box = textBox(x, y, text);
  setFillStyle(solidFill, 0);
  bar(box.left, box.top, box.right, box.bottom);
  setColor(colour);
  outTextXY(x, y, text);
  ground.taken.push_back(box);
}

// A text near (x, y), its left-top corner, on the nearest free ground found in rings
// of up to `reach` pixels round that place (the side `toward` first: +1 right and down,
// -1 left and up); false when there is none.
bool placeLabelWithin(const SheetFrame& f, LabelGround& ground, double x, double y, const std::string& text,
                      int colour, int toward, int reach) {
  const int w = textWidth(text), h = textHeight(text);
  const int x0 = std::clamp(rounded(x), 2, std::max(2, f.width - w - 2));
  const int y0 = std::clamp(rounded(y), 2, std::max(2, static_cast<int>(f.height) - h - 2));
  static const int rings[] = {0, 4, 8, 12, 18, 24, 32, 44, 60};
  for (int r : rings) {
    if (r > reach) break;
    for (int dy : {0, toward, -toward})
      for (int dx : {0, toward, -toward}) {
        if ((dx == 0 && dy == 0) != (r == 0)) continue;
        // Sideways steps go half a text's width further, so that it clears what it left.
        const int px = x0 + dx * (r + (dx != 0 && r > 0 ? w / 2 : 0)), py = y0 + dy * r;
        if (freeGround(f, ground, textBox(px, py, text))) {
          writeLabel(ground, px, py, text, colour);
          return true;
        }
      }
  }
  return false;
}

// As above out to 60 pixels; with no free ground that near, at (x, y) kept inside the
// chart area, over what is there.
void placeLabel(const SheetFrame& f, LabelGround& ground, double x, double y, const std::string& text, int colour,
                int toward = 1) {
  if (placeLabelWithin(f, ground, x, y, text, colour, toward, 60)) return;
  const int w = textWidth(text), h = textHeight(text);
  writeLabel(ground, std::clamp(rounded(x), 2, std::max(2, f.width - w - 2)),
             std::clamp(rounded(y), 2, std::max(2, static_cast<int>(f.height) - h - 2)), text, colour);
}

// The latitudes of the sheet's top and foot and the longitudes of its sides, degrees (the
// right side past 360 where the sheet spans the 180th meridian).
struct SheetEdges {
  double top = 0, bottom = 0, left = 0, right = 0;
};
SheetEdges sheetEdges(const SheetFrame& f) {
  SheetEdges e;
  double unused = 0;
  sheetPlace(f, {centreX(f), 0}, e.top, unused);
  sheetPlace(f, {centreX(f), f.height}, e.bottom, unused);
  sheetPlace(f, {0, centreY(f)}, unused, e.left);
  sheetPlace(f, {static_cast<double>(f.width), centreY(f)}, unused, e.right);
  if (e.right < e.left) e.right += 360;
  return e;
}

// The grid's lines; their labels come with the other texts, after everything is drawn.
void drawGrid(const SheetFrame& f) {
  const int step = gridStepMinutes(sheetScales[f.scaleIndex]);
  const auto [top, bottom, left, right] = sheetEdges(f);
  setColor(ChartPalette.sheetGrid);
  // Faint, so that a coarse picture (symbols in a terminal) keeps it apart from the lines.
  setFaintDrawing(true);
  for (long m = static_cast<long>(std::ceil(bottom * 60 / step)) * step; m <= top * 60; m += step) {
    const int y = rounded(sheetPoint(f, m / 60.0, f.centreLongitude).y);
    line(0, y, f.width, y);
  }
  for (long n = static_cast<long>(std::ceil(left * 60 / step)); n * step <= right * 60; ++n) {
    const int x = rounded(sheetPoint(f, f.centreLatitude, wrappedLongitude(n * step / 60.0)).x);
    line(x, 0, x, rounded(f.height));
  }
  setFaintDrawing(false);
}

// Latitude labels stand above their lines at the left edge, longitude labels under
// theirs at the foot, as many as fit side by side.
void labelGrid(const SheetFrame& f, LabelGround& ground) {
  const int colour = ChartPalette.sheetLabel;
  const int step = gridStepMinutes(sheetScales[f.scaleIndex]);
  const auto [top, bottom, left, right] = sheetEdges(f);
  for (long m = static_cast<long>(std::ceil(bottom * 60 / step)) * step; m <= top * 60; m += step) {
    const double y = sheetPoint(f, m / 60.0, f.centreLongitude).y;
    // Clear of the top edge and the longitude labels.
    if (y - 9 < 2 || y > f.height - 24) continue;
    writeLabel(ground, 3, rounded(y) - 9, gridLabel(m / 60.0, 'N', 'S'), colour);
  }
  const double spacing = step / 60.0 * 60 * sheetPixelsPerMile(f) * cosDeg(f.centreLatitude);
  const long every = std::max(1L, static_cast<long>(std::ceil((textWidth("145\xF8" "30'W") + 8) / spacing)));
  for (long n = static_cast<long>(std::ceil(left * 60 / step)); n * step <= right * 60; ++n) {
    const double longitude = wrappedLongitude(n * step / 60.0);
    const double x = sheetPoint(f, f.centreLatitude, longitude).x;
    const std::string label = gridLabel(longitude, 'E', 'W');
    if (n % every != 0 || x + 3 + textWidth(label) > f.width - 2) continue;
    writeLabel(ground, rounded(x) + 3, rounded(f.height) - 10, label, colour);
  }
}

// The bar at the foot on the right, drawn on cleared ground after the lines.
void drawScaleBar(const SheetFrame& f, LabelGround& ground) {
  static const double lengths[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200};
  static const char* const units[] = {"nm", "km", "mi"};
  const int unit = f.lengthUnit == 1 || f.lengthUnit == 2 ? f.lengthUnit : 0;
  const double perMile = unit == 1 ? kilometresPerNauticalMile : unit == 2 ? statuteMilesPerNauticalMile : 1;
  double length = lengths[0];
  for (double l : lengths)
    if (l / perMile * sheetPixelsPerMile(f) <= scaleBarLongest) length = l;
  const int pixels = rounded(length / perMile * sheetPixelsPerMile(f));
  const int x2 = f.width - 16, x1 = x2 - pixels, y = rounded(f.height) - 26;
  char text[24];
  std::snprintf(text, sizeof text, length < 1 ? "%.1f %s" : "%.0f %s", length, units[unit]);
  const int textX = (x1 + x2) / 2 - textWidth(text) / 2;
  const Box bar{std::min(x1, textX) - 2, y - 14, std::max(x2, textX + textWidth(text)) + 2, y + 5};
  setFillStyle(solidFill, 0);
  platform::bar(bar.left, bar.top, bar.right, bar.bottom);
  ground.taken.push_back(bar);
  setColor(ChartPalette.sheetLabel);
  line(x1, y, x2, y);
  line(x1, y - 4, x1, y + 4);
  line(x2, y - 4, x2, y + 4);
  line((x1 + x2) / 2, y - 2, (x1 + x2) / 2, y + 2);
  outTextXY(textX, y - 13, text);
}

// The ellipse round the fix with semi-axes `major` and `minor` miles, the major along
// `bearing`, as a closed run of short lines through the sheet's projection.
void drawEllipse(const SheetFrame& f, double major, double minor, double bearing) {
  SheetPoint previous;
  for (int i = 0; i <= ellipseSteps; ++i) {
    const double t = 2 * astro::pi * i / ellipseSteps;
    const double a = major * std::cos(t), b = minor * std::sin(t);
    double lat = 0, lon = 0;
    offsetPlace(f.fixLatitude, f.fixLongitude, a * cosDeg(bearing) - b * sinDeg(bearing),
                a * sinDeg(bearing) + b * cosDeg(bearing), lat, lon);
    const SheetPoint p = sheetPoint(f, lat, lon);
    if (i > 0 && finite(p) && finite(previous)) {
      double t0 = 0, t1 = 1;
      if (clipped(f, previous, p.x - previous.x, p.y - previous.y, t0, t1))
        segment(along(previous, p.x - previous.x, p.y - previous.y, t0),
                along(previous, p.x - previous.x, p.y - previous.y, t1));
    }
    previous = p;
  }
}

// Where a line's label would stand: its left-top corner and the side it leans to.
struct LabelAnchor {
  bool shown = false;
  double x = 0, y = 0;
  int toward = 1;
};

LabelAnchor drawSightLine(const SheetFrame& f, const SheetLine& l, int index, SheetPoint dr) {
  const ChartColours& c = ChartPalette;
  const double k = sheetPixelsPerMile(f);
  // On the conformal sheet the azimuth keeps its angle: toward the body (sin, -cos), the
  // position line at right angles (cos, sin).
  const double vx = sinDeg(l.azimuth), vy = -cosDeg(l.azimuth);
  const double ux = cosDeg(l.azimuth), uy = sinDeg(l.azimuth);
  double t0 = std::min(0.0, l.intercept * k) - azimuthLineBehind, t1 = std::max(0.0, l.intercept * k) + azimuthLineBeyond;
  setColor(c.azimuthLine);
  setLineStyle(dashedLine);
  if (clipped(f, dr, vx, vy, t0, t1)) segment(along(dr, vx, vy, t0), along(dr, vx, vy, t1));
  const SheetPoint p = interceptPoint(f, l);
  t0 = -1e9;
  t1 = 1e9;
  setColor(c.positionLine);
  setLineStyle(l.included ? solidLine : dottedLine);
  LabelAnchor anchor;
  if (clipped(f, p, ux, uy, t0, t1)) {
    segment(along(p, ux, uy, t0), along(p, ux, uy, t1));
    // Near alternate ends of the visible line, away from the crowd at the fix.
    const double share = 0.06 + 0.1 * (index / 2 % 3);
    const double t = index % 2 == 0 ? t0 + share * (t1 - t0) : t1 - share * (t1 - t0);
    const SheetPoint at = along(p, ux, uy, t);
    anchor = {true, index % 2 == 0 ? at.x + 4 : at.x - textWidth(l.label) - 4, at.y + 4, index % 2 == 0 ? 1 : -1};
  }
  setLineStyle(solidLine);
  return anchor;
}

void drawMarks(const SheetFrame& f, SheetPoint dr) {
  const ChartColours& c = ChartPalette;
  if (finite(dr)) {
    setColor(c.drMark);
    circle(rounded(dr.x), rounded(dr.y), 4);
  }
  if (!f.fixShown) return;
  const SheetPoint p = sheetPoint(f, f.fixLatitude, f.fixLongitude);
  if (!finite(p)) return;
  const int x = rounded(p.x), y = rounded(p.y);
  setColor(c.fixMark);
  circle(x, y, 5);
  setFillStyle(solidFill, c.fixMark);
  bar(x - 1, y - 1, x + 1, y + 1);
}

// Each ellipse's name just outside it, at the first of eight places round it (the
// north-east first) with free ground near; none for an ellipse too small to tell from
// the fix mark.
void labelEllipse(const SheetFrame& f, LabelGround& ground, double major, double minor, double bearing,
                  const std::string& text, int colour) {
  if (major * sheetPixelsPerMile(f) < 6) return;
  const SheetPoint fix = sheetPoint(f, f.fixLatitude, f.fixLongitude);
  const int w = textWidth(text), h = textHeight(text);
  double firstX = 0, firstY = 0;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    // The ellipse's point at this parameter, in miles north and east of the fix.
    const double t = astro::pi / 4 + i * astro::pi / 4;
    const double a = major * std::cos(t), b = minor * std::sin(t);
    double lat = 0, lon = 0;
    offsetPlace(f.fixLatitude, f.fixLongitude, a * cosDeg(bearing) - b * sinDeg(bearing),
                a * sinDeg(bearing) + b * cosDeg(bearing), lat, lon);
    const SheetPoint p = sheetPoint(f, lat, lon);
    if (!finite(p) || p.x < 0 || p.y < 0 || p.x > f.width || p.y > f.height) continue;
    // Outside the curve: the text's near corner just beyond the point, away from the fix.
    const int toward = p.x >= fix.x ? 1 : -1;
    const double x = toward > 0 ? p.x + 3 : p.x - w - 3, y = p.y < fix.y ? p.y - h - 2 : p.y + 3;
    if (first) firstX = x, firstY = y, first = false;
    if (placeLabelWithin(f, ground, x, y, text, colour, toward, 18)) return;
  }
  if (!first) placeLabel(f, ground, firstX, firstY, text, colour);
}

double distanceToLine(SheetPoint p, double dx, double dy, SheetPoint q) {
  return std::fabs((q.x - p.x) * dy - (q.y - p.y) * dx);
}

} // namespace

double meridionalParts(double latitude) {
  const double phi = astro::radians(std::clamp(latitude, -highestSheetLatitude, highestSheetLatitude));
  return minutesPerRadian * std::log(std::tan(astro::pi / 4 + phi / 2));
}

double sheetPixelsPerMile(const SheetFrame& f) { return centreY(f) / scaleMiles(f); }

SheetPoint sheetPoint(const SheetFrame& f, double latitude, double longitude) {
  const double k = sheetPixelsPerMile(f) * cosDeg(f.centreLatitude);
  return {centreX(f) + k * 60 * wrappedLongitude(longitude - f.centreLongitude),
          centreY(f) - k * (meridionalParts(latitude) - meridionalParts(f.centreLatitude))};
}

void sheetPlace(const SheetFrame& f, SheetPoint p, double& latitude, double& longitude) {
  const double k = sheetPixelsPerMile(f) * cosDeg(f.centreLatitude);
  longitude = wrappedLongitude(f.centreLongitude + (p.x - centreX(f)) / (k * 60));
  const double parts = meridionalParts(f.centreLatitude) + (centreY(f) - p.y) / k;
  latitude = astro::degrees(2 * std::atan(std::exp(parts / minutesPerRadian)) - astro::pi / 2);
}

void offsetPlace(double latitude, double longitude, double north, double east, double& toLatitude,
                 double& toLongitude) {
  toLatitude = latitude + north / 60;
  const double mid = cosDeg((latitude + toLatitude) / 2);
  toLongitude = std::fabs(mid) < 1e-9 ? longitude : wrappedLongitude(longitude + east / (60 * mid));
}

// About 40 pixels or more between lines, so that an 80 x 25 terminal keeps the sheet
// readable: whole minutes, fives at 10 miles, tens and thirties beyond.
int gridStepMinutes(int scaleMiles) {
  if (scaleMiles <= 5) return 1;
  if (scaleMiles <= 10) return 5;
  return scaleMiles <= 50 ? 10 : 30;
}

SheetPoint interceptPoint(const SheetFrame& f, const SheetLine& l) {
  double lat = 0, lon = 0;
  offsetPlace(f.drLatitude, f.drLongitude, l.intercept * cosDeg(l.azimuth), l.intercept * sinDeg(l.azimuth), lat,
              lon);
  return sheetPoint(f, lat, lon);
}

SheetFrame sheetFrameOf(const fix::FixData& fix, const fix::Sight* sights, int count, int lengthUnit) {
  SheetFrame f;
  f.lengthUnit = lengthUnit;
  f.drLatitude = fix.DRLat;
  f.drLongitude = fix.DRLong;
  f.fixShown = fix.iterate;
  f.fixLatitude = fix.iterate ? fix.FixLat : fix.DRLat;
  f.fixLongitude = fix.iterate ? fix.FixLong : fix.DRLong;
  f.centreLatitude = f.fixLatitude;
  f.centreLongitude = f.fixLongitude;
  std::snprintf(f.fixLabel, sizeof f.fixLabel, "Fix %s", console::timestr(fix.fixTime, 3).c_str());
  // How far from the centre the sheet must reach, miles.
  auto milesFromCentre = [&](double lat, double lon) {
    return std::hypot(60 * (lat - f.centreLatitude), 60 * wrappedLongitude(lon - f.centreLongitude) * cosDeg(lat));
  };
  double reach = milesFromCentre(f.drLatitude, f.drLongitude);
  for (int k = 0; k < count && f.lineCount < fix::maxSights; ++k) {
    const fix::Sight& s = sights[k];
    const fix::PlotLine p = fix::plotLineFromDr(fix, s);
    SheetLine& l = f.lines[f.lineCount++];
    l.azimuth = p.azimuth;
    l.intercept = p.intercept;
    l.included = p.included;
    const char* moved = std::fabs(p.advancedMiles) < 0.05 ? "" : p.advancedMiles > 0 ? " adv" : " ret";
    std::snprintf(l.label, sizeof l.label, "%s %s%s", trimmed(s.bodyName).c_str(),
                  console::timestr(s.obsTime, 3).c_str(), moved);
    double lat = 0, lon = 0;
    offsetPlace(f.drLatitude, f.drLongitude, p.intercept * cosDeg(p.azimuth), p.intercept * sinDeg(p.azimuth), lat,
                lon);
    reach = std::max(reach, milesFromCentre(lat, lon));
  }
  if (f.fixShown) {
    f.ellipse = fix::fixErrorEllipse(fix, sights, count);
    if (f.ellipse.known) reach = std::max(reach, f.ellipse.major * fix::ellipse95Factor);
  }
  f.scaleIndex = sheetScaleCount - 1;
  for (int i = sheetScaleCount - 1; i >= 0; --i)
    if (reach <= firstScaleMargin * sheetScales[i]) f.scaleIndex = i;
  return f;
}

void drawPlottingSheet(const SheetFrame& f) {
  selectArea(chartArea);
  clearViewPort();
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, topText);
  setLineStyle(solidLine);
  if (f.gridOn) drawGrid(f);
  const ChartColours& c = ChartPalette;
  const bool ellipses = f.fixShown && f.ellipse.known;
  const double major95 = f.ellipse.major * fix::ellipse95Factor, minor95 = f.ellipse.minor * fix::ellipse95Factor;
  if (ellipses) {
    setColor(c.ellipse95);
    drawEllipse(f, major95, minor95, f.ellipse.majorBearing);
    setColor(c.ellipseOneSe);
    drawEllipse(f, f.ellipse.major, f.ellipse.minor, f.ellipse.majorBearing);
  }
  const SheetPoint dr = sheetPoint(f, f.drLatitude, f.drLongitude);
  LabelAnchor anchors[fix::maxSights];
  const int lines = std::clamp(f.lineCount, 0, fix::maxSights);
  for (int i = 0; i < lines; ++i) anchors[i] = drawSightLine(f, f.lines[i], i, dr);
  drawMarks(f, dr);

  // The texts last, each on ground of its own: the grid's and the scale's where they
  // always stand, the marks' and lines' on the free ground nearest their places.
  LabelGround ground;
  if (f.gridOn) labelGrid(f, ground);
  drawScaleBar(f, ground);
  if (f.fixShown) {
    const SheetPoint p = sheetPoint(f, f.fixLatitude, f.fixLongitude);
    if (finite(p)) placeLabel(f, ground, p.x + 8, p.y + 6, f.fixLabel, c.sheetLabel);
  }
  if (ellipses) {
    labelEllipse(f, ground, f.ellipse.major, f.ellipse.minor, f.ellipse.majorBearing, "1 SE", c.ellipseOneSe);
    labelEllipse(f, ground, major95, minor95, f.ellipse.majorBearing, "95%", c.ellipse95);
  }
  if (finite(dr)) placeLabel(f, ground, dr.x + 7, dr.y - 12, "DR", c.sheetLabel);
  for (int i = 0; i < lines; ++i)
    if (anchors[i].shown) placeLabel(f, ground, anchors[i].x, anchors[i].y, f.lines[i].label, c.sheetLabel, anchors[i].toward);
  setLineStyle(solidLine);
}

std::string sheetFeatureAt(const SheetFrame& f, int x, int y) {
  const SheetPoint q{static_cast<double>(x), static_cast<double>(y)};
  auto near = [&](SheetPoint p) { return std::hypot(p.x - q.x, p.y - q.y) <= identifyMarkRadius; };
  std::string name;
  const SheetPoint dr = sheetPoint(f, f.drLatitude, f.drLongitude);
  if (f.fixShown && near(sheetPoint(f, f.fixLatitude, f.fixLongitude))) name = f.fixLabel;
  else if (near(dr)) name = "DR";
  for (int i = 0; i < f.lineCount && name.empty(); ++i) {
    const SheetLine& l = f.lines[i];
    if (distanceToLine(interceptPoint(f, l), cosDeg(l.azimuth), sinDeg(l.azimuth), q) <= identifyLineDistance)
      name = std::string(l.label) + (l.included ? " position line" : " position line (not in the fix)");
  }
  for (int i = 0; i < f.lineCount && name.empty(); ++i) {
    const SheetLine& l = f.lines[i];
    const double vx = sinDeg(l.azimuth), vy = -cosDeg(l.azimuth);
    const double t = (q.x - dr.x) * vx + (q.y - dr.y) * vy, k = sheetPixelsPerMile(f);
    if (t >= std::min(0.0, l.intercept * k) - azimuthLineBehind &&
        t <= std::max(0.0, l.intercept * k) + azimuthLineBeyond && distanceToLine(dr, vx, vy, q) <= identifyLineDistance)
      name = std::string(l.label) + " azimuth " + std::to_string(std::lround(l.azimuth) % 360) + degreeSign;
  }
  double lat = 0, lon = 0;
  sheetPlace(f, q, lat, lon);
  return name.empty() ? placeText(lat, lon) : name + "  " + placeText(lat, lon);
}

// The visit.

void offerPlottingSheet() {
  console::put("  Do you want the graphics  ");
  if (!console::askYes()) return;
  if (graphicsUnavailable) {
    console::putLine();
    console::putLine("   The charts are unavailable: " + graphicsUnavailableReason);
    console::putLine("   Press a key to return to the menu");
    console::waitKey();
    return;
  }
  openPlottingSheet();
}

void openPlottingSheet() {
  if (graphicsUnavailable || fix::noFix) return;
  homeFrame = sheetFrameOf(fix::fixData, fix::Sights + 1, fix::sightCount, console::ltunit);
  homeFrame.width = chartWidth;
  homeFrame.height = chartHeight;
  sheetFrame = homeFrame;
  // The world map (M) is centred on the sheet's fix and draws the fix's lines.
  const double savedLat = astro::chartLat, savedLong = astro::chartLong;
  const bool savedFix = astro::fixAvailable;
  astro::chartLat = astro::radians(homeFrame.fixLatitude);
  astro::chartLong = astro::radians(homeFrame.fixLongitude);
  astro::fixAvailable = true;
  chartState.opening = ChartKind::plottingSheet;
  chartState.mapOnly = false;
  chartLoop();
  astro::chartLat = savedLat;
  astro::chartLong = savedLong;
  astro::fixAvailable = savedFix;
}

void resetSheetSettings() {
  const int unit = sheetFrame.lengthUnit;
  sheetFrame = homeFrame;
  sheetFrame.lengthUnit = unit;
}

void drawSheet() {
  SheetFrame& f = sheetFrame;
  f.lengthUnit = console::ltunit;
  const fix::FixData& d = fix::fixData;
  writeTitle("  Plotting sheet: " + std::string(f.fixShown ? "fix " : "DR ") +
             placeText(f.fixLatitude, f.fixLongitude) + " at " + console::timestr(d.fixTime, 0) + " UT on " +
             console::dayDateText(astro::dayNumber(d.fixDate, d.fixTime)));
  drawPlottingSheet(f);
}

void sheetStatus() {
  const ChartColours& c = ChartPalette;
  const SheetFrame& f = sheetFrame;
  openPanel(statusPanel);
  setColor(c.statusLabel);
  moveTo(0, 3);
  outText(" Scale : ");
  setColor(c.statusValue);
  outText(std::to_string(sheetScales[f.scaleIndex]) + " nm to the top edge");
  setColor(c.statusLabel);
  outText("  Grid : ");
  setColor(c.statusValue);
  outText(std::to_string(gridStepMinutes(sheetScales[f.scaleIndex])) + "'");
  setColor(c.statusLabel);
  outText("  Centre : ");
  setColor(c.statusValue);
  outText(placeText(f.centreLatitude, f.centreLongitude));
  setColor(c.statusLabel);
  outTextXY(0, 16, " A/S   Arrows Home  Spc  F1   Esc   .  G     M    F10");
  outTextXY(0, 27, std::string(" Scale Pan    Reset Go   Help Exit  ? ") + (f.gridOn ? "Grid" : "    ") +
                       "  Map  Picture");
}

bool sheetKey(uint8_t key) {
  SheetFrame& f = sheetFrame;
  const double miles = sheetScales[f.scaleIndex];
  const double widthMiles = f.width / sheetPixelsPerMile(f);
  auto pan = [&](double north, double east) {
    double lat = 0, lon = 0;
    offsetPlace(f.centreLatitude, f.centreLongitude, north, east, lat, lon);
    f.centreLatitude = std::clamp(lat, -89.0, 89.0);
    f.centreLongitude = lon;
  };
  switch (key) {
  case console::keyEscape: chartState.visitOver = true; return true;
  case ' ': break;
  case console::keyHome: resetSheetSettings(); break;
  case 'G': case 'g': f.gridOn = !f.gridOn; break;
  case 'M': case 'm': switchChart(); return true;
  case '.': crossHair(); return true;
  case 'A': case 'a': f.scaleIndex = std::max(0, f.scaleIndex - 1); break;
  case 'S': case 's': f.scaleIndex = std::min(sheetScaleCount - 1, f.scaleIndex + 1); break;
  case console::keyUp: pan(miles / 2, 0); break;
  case console::keyDown: pan(-miles / 2, 0); break;
  case console::keyLeft: pan(0, -widthMiles / 4); break;
  case console::keyRight: pan(0, widthMiles / 4); break;
  default: return false;
  }
  chartState.redraw = true;
  return true;
}

void sheetIdentify(int& x, int& y) {
  const std::string text = sheetFeatureAt(sheetFrame, x, y);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, topText);
  setColor(ChartPalette.title);
  const int w = textWidth(text);
  outTextXY(x + 8 + w < chartWidth ? x + 8 : std::max(0, x - 8 - w), y + 6, text);
}

void sheetHelp() {
  console::putLine();
  for (const char* line :
       {" Esc    Exit", " SpaceBar  Redraw screen", " A/S    Smaller/larger scale: 2, 5, 10, 20, 50, 100 miles to the top",
        " Arrows Move the sheet a quarter of its height or width",
        " Home   Back to the fix at the first scale", " G      To remove Grid", " M      To show the World Map",
        " .      To use cross-hair - then use cursor keys and ? or Enter",
        "        Press SpaceBar when finished   S/F to change cursor speed", " F1     This help",
        " F10    Save the chart as a picture", "",
        " DR: the dead-reckoning position. Each sight: its azimuth from the DR (dashed)",
        " and its position line at the intercept, with the body and the time; \"adv\" or",
        " \"ret\": moved along the course and speed to the time of the fix; dotted: left",
        " out of the fix. The fix: a dot in a circle, with its error ellipses at one",
        " standard error (inner) and 95% (outer)."})
    console::putLine(line);
}

} // namespace charts
