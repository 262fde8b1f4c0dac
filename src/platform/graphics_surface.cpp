/*
 * Implements the chart surface's drawing operations on one static GraphSurface. Single pixels go
 * through plotAbsolute, which keeps four colour bits, sets or clears the pixel's faint bit from
 * faintDrawing, and moves the change counter the presenters watch. Callers' coordinates are
 * relative to the viewport and are offset by its left and top. Clipping uses drawableArea, which
 * is the surface bounds, cut to the viewport when clip is on. Ellipses, circles and pie slices
 * share one midpoint quadrant generator: it is mirrored for outlines and turned into per-row half
 * widths for fills. A table of drawn texts lies beside the pixels, and it is pruned when their
 * area is filled or cleared.
 */
#include "platform/graphics_surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics_text.hpp"

namespace platform {

namespace {

GraphSurface surface;

// Radii are kept to what 16-bit screen coordinates can hold.
constexpr int radiusLimit = 32767;
// Scratch table that fillRowWidths rewrites for each filled ellipse: entry y is the outline's
// largest x on row y. It is sized so that any clamped radius fits.
int rowHalfWidth[radiusLimit + 1];

constexpr double pi = 3.14159265358979323846;

// Takes absolute coordinates, not viewport-relative ones.
bool onSurface(int x, int y) { return x >= 0 && y >= 0 && x < surfaceWidth && y < surfaceHeight; }

// The rectangle, in absolute pixels, that drawing may touch.
void drawableArea(int& left, int& top, int& right, int& bottom) {
  left = 0;
  top = 0;
  right = surfaceWidth - 1;
  bottom = surfaceHeight - 1;
  // With clipping off, drawing may reach anywhere on the surface, even outside the viewport.
  if (surface.view.clip) {
    left = std::max(left, surface.view.left);
    top = std::max(top, surface.view.top);
    right = std::min(right, surface.view.right);
    bottom = std::min(bottom, surface.view.bottom);
  }
}

// The points of the first quadrant of an ellipse outline (midpoint algorithm), x and y
// not negative, from the top (0, b) round to the right (a, 0).
template <typename Point>
void quadrantPoints(int a, int b, Point point) {
  // A zero radius makes the outline a straight run of points along one axis.
  if (a == 0) {
    for (int y = b; y >= 0; --y) point(0, y);
    return;
  }
  if (b == 0) {
    for (int x = 0; x <= a; ++x) point(x, 0);
    return;
  }
  // Doubles hold products such as a² times b, which overflow an int for radii near 32767.
  const double a2 = static_cast<double>(a) * a, b2 = static_cast<double>(b) * b;
  int x = 0, y = b;
  // dx and dy are the gradient terms 2b²x and 2a²y. The first region lasts while the outline is
  // flatter than 45 degrees, and x steps on every pass.
  double dx = 0, dy = 2 * a2 * y;
  // Decision value at the midpoint (1, b - 1/2): a negative value keeps y, otherwise y steps down.
  double d1 = b2 - a2 * b + 0.25 * a2;
  // With a = b = 1 the first region gives (0, 1), and the second region then gives (1, 0).
  while (dx < dy) {
    point(x, y);
    ++x;
    dx += 2 * b2;
    if (d1 < 0) {
      d1 += dx + b2;
    } else {
      --y;
      dy -= 2 * a2;
      d1 += dx - dy + b2;
    }
  }
  // The second region steps y down on every pass, deciding at the midpoint (x + 1/2, y - 1)
  // whether x also steps out. It ends after row 0.
  double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
  while (y >= 0) {
    point(x, y);
    --y;
    dy -= 2 * a2;
    if (d2 > 0) {
      d2 += a2 - dy;
    } else {
      ++x;
      dx += 2 * b2;
      d2 += dx - dy + a2;
    }
  }
}

// The outline's widest reach on each row 0..b below (and above) the centre.
void fillRowWidths(int a, int b) {
  // Clears only rows 0..b, the only rows fillInside reads.
  std::fill(rowHalfWidth, rowHalfWidth + b + 1, 0);
  // The midpoint walk can give several x on one row; the widest is kept.
  quadrantPoints(a, b, [](int x, int y) { rowHalfWidth[y] = std::max(rowHalfWidth[y], x); });
}

double normalDegrees(double angle) {
  // fmod keeps the sign of its input, so -90 becomes -90 and is then lifted to 270.
  angle = std::fmod(angle, 360.0);
  return angle < 0 ? angle + 360.0 : angle;
}

// An arc from `start` counter-clockwise over `sweep` degrees.
struct ArcRange {
  double start = 0, sweep = 360;
  // The angle is measured from start and compared with the sweep. For example, start 350 and sweep
  // 20 hold angle 5, because 5 - 350 normalises to 15.
  bool holds(double angle) const { return normalDegrees(angle - start) <= sweep + 1e-9; }
};

ArcRange arcRange(int startAngle, int endAngle) {
  ArcRange range;
  range.start = normalDegrees(startAngle);
  range.sweep = normalDegrees(endAngle - startAngle);
  // Equal angles leave a sweep of 0 (a single direction), but angles 360 apart, such as 0 and 360,
  // mean the whole ellipse.
  if (range.sweep == 0 && endAngle != startAngle) range.sweep = 360;
  return range;
}

// The angle of an offset from an ellipse's centre, measured as the ellipse's own
// parameter so that the arc's ends and its outline agree.
double pointAngle(int dx, int dy, int a, int b) {
  if (dx == 0 && dy == 0) return 0;
  // dy is negated because screen y grows downward. Scaling by the other radius turns a point (a
  // cos t, -b sin t) back into t: with a = 20 and b = 10, the point (0, -10) gives atan2(200, 0),
  // which is 90 degrees. max(…, 1) stops a zero radius from collapsing every angle to 0 or 180.
  const double angle = std::atan2(-static_cast<double>(dy) * std::max(a, 1), static_cast<double>(dx) * std::max(b, 1));
  return normalDegrees(angle * 180 / pi);
}

// A negative radius becomes 0.
int clampRadius(int radius) { return std::clamp(radius, 0, radiusLimit); }

template <typename Point>
void outlinePoints(int a, int b, Point point) {
  // Each quadrant point is mirrored into the other three. The conditions skip the mirror images
  // that lie on an axis, so those points are plotted only once.
  quadrantPoints(a, b, [&](int x, int y) {
    point(x, -y);
    if (x != 0) point(-x, -y);
    if (y != 0) point(x, y);
    if (x != 0 && y != 0) point(-x, y);
  });
}

void arcOutline(int cx, int cy, const ArcRange& range, int a, int b) {
  outlinePoints(a, b, [&](int dx, int dy) {
    // A full sweep skips the angle test.
    if (range.sweep >= 360 || range.holds(pointAngle(dx, dy, a, b))) plotClipped(cx + dx, cy + dy, surface.colour);
  });
}

// Fills the inside of an ellipse, where `wanted` agrees, in the fill colour.
template <typename Wanted>
void fillInside(int cx, int cy, int a, int b, Wanted wanted) {
  // With emptyFill nothing is filled; the callers still draw the outline.
  if (surface.fillPattern == emptyFill) return;
  fillRowWidths(a, b);
  int left, top, right, bottom;
  drawableArea(left, top, right, bottom);
  const int originX = surface.view.left + cx, originY = surface.view.top + cy;
  // The rows are cut to the drawable area before the loop, so a huge radius does not walk through
  // rows off the surface.
  const int firstRow = std::max(-b, top - originY), lastRow = std::min(b, bottom - originY);
  for (int dy = firstRow; dy <= lastRow; ++dy) {
    // Rows above and below the centre share the same half width.
    const int width = rowHalfWidth[std::abs(dy)];
    const int firstColumn = std::max(-width, left - originX), lastColumn = std::min(width, right - originX);
    for (int dx = firstColumn; dx <= lastColumn; ++dx)
      if (wanted(dx, dy)) plotAbsolute(originX + dx, originY + dy, surface.fillColour);
  }
}

void markFaint(int x, int y) {
  // Pixel x sits at bit x % 8 of byte x / 8; for example, x = 13 is bit 5 of byte 1.
  const uint8_t bit = static_cast<uint8_t>(1 << (x % 8));
  uint8_t& byte = surface.faint[y][x / 8];
  // Drawing with faintDrawing off clears the mark, so ordinary drawing over a faint grid takes its
  // mark away.
  byte = surface.faintDrawing ? byte | bit : byte & static_cast<uint8_t>(~bit);
}

void fillRectangle(int x1, int y1, int x2, int y2, uint8_t colour) {
  int left, top, right, bottom;
  drawableArea(left, top, right, bottom);
  const int ox = surface.view.left, oy = surface.view.top;
  // The corners may come in either order. For example, bar(10, 5, 2, 8) in a viewport whose left
  // is 100 fills columns 102..110, then cut to the drawable area.
  const int l = std::max(std::min(x1, x2) + ox, left), r = std::min(std::max(x1, x2) + ox, right);
  const int t = std::max(std::min(y1, y2) + oy, top), b = std::min(std::max(y1, y2) + oy, bottom);
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) {
      surface.pixels[y][x] = colour;
      markFaint(x, y);
    }
  // Texts whose middle lies under the filled block are forgotten with it.
  forgetSurfaceTexts(l, t, r, b);
  surfaceChanged();
}

} // namespace

void recordSurfaceText(int left, int top, int right, int bottom, uint8_t colour, std::string_view text) {
  // Only the first surfaceTextLength characters are kept.
  if (text.size() > static_cast<std::size_t>(surfaceTextLength)) text = text.substr(0, surfaceTextLength);
  // Black on the black ground is how a text is rubbed out.
  if (colour == 0) {
    // Every recorded text whose box overlaps this one, edges included, is removed. Later entries
    // shift down to keep drawing order, and i stays put after a removal.
    for (int i = 0; i < surface.textCount;) {
      const SurfaceText& t = surface.texts[i];
      if (t.left <= right && left <= t.right && t.top <= bottom && top <= t.bottom)
        std::copy(surface.texts + i + 1, surface.texts + surface.textCount, surface.texts + i), --surface.textCount;
      else
        ++i;
    }
    return;
  }
  SurfaceText* slot = nullptr;
  // A text starting at the same top-left corner takes over the existing entry and keeps its place
  // in the order.
  for (int i = 0; i < surface.textCount && slot == nullptr; ++i)
    if (surface.texts[i].left == left && surface.texts[i].top == top) slot = &surface.texts[i];
  if (slot == nullptr) {
    // A full table records nothing more.
    if (surface.textCount == surfaceTextCapacity) return;
    slot = &surface.texts[surface.textCount++];
  }
  slot->left = static_cast<int16_t>(left);
  slot->top = static_cast<int16_t>(top);
  slot->right = static_cast<int16_t>(right);
  slot->bottom = static_cast<int16_t>(bottom);
  slot->colour = colour;
  slot->length = static_cast<uint8_t>(text.size());
  std::copy(text.begin(), text.end(), slot->text);
}

void forgetSurfaceTexts(int left, int top, int right, int bottom) {
  int kept = 0;
  for (int i = 0; i < surface.textCount; ++i) {
    const SurfaceText& t = surface.texts[i];
    // Only the box's middle decides, so a text whose box merely reaches into the rectangle
    // survives; a box spanning 100..180 is forgotten only if x 140 lies inside.
    const int middleX = (t.left + t.right) / 2, middleY = (t.top + t.bottom) / 2;
    if (middleX >= left && middleX <= right && middleY >= top && middleY <= bottom) continue;
    // Compacts the kept entries in place, keeping their order.
    surface.texts[kept++] = t;
  }
  surface.textCount = kept;
}

GraphSurface& graphSurface() { return surface; }

int getMaxX() { return surfaceWidth - 1; }
int getMaxY() { return surfaceHeight - 1; }

void getAspectRatio(int& xAspect, int& yAspect) {
  xAspect = 10000;
  yAspect = 10000;
}

// The counter's value means nothing; only its change does, so wrapping round is harmless.
void surfaceChanged() { ++surface.changes; }

void plotAbsolute(int x, int y, uint8_t colour) {
  if (!onSurface(x, y)) return;
  // Only four colour bits are stored; for example, colour 18 becomes 2.
  surface.pixels[y][x] = colour & 0x0F;
  markFaint(x, y);
  surfaceChanged();
}

void plotClipped(int x, int y, uint8_t colour) {
  const int ax = surface.view.left + x, ay = surface.view.top + y;
  // The viewport is tested here and the surface bounds in plotAbsolute; with clip off, only the
  // surface bounds apply.
  if (surface.view.clip && (ax < surface.view.left || ax > surface.view.right || ay < surface.view.top ||
                            ay > surface.view.bottom))
    return;
  plotAbsolute(ax, ay, colour);
}

void graphDefaults() {
  surface.view = ViewPort{};
  surface.colour = 15;
  surface.fillPattern = solidFill;
  surface.fillColour = 15;
  surface.linePattern = solidLine;
  surface.faintDrawing = false;
  surface.x = surface.y = 0;
  resetTextSettings();
}

void clearDevice() {
  // Every pixel, faint mark and recorded text goes, but the viewport and colours stay.
  for (auto& row : surface.pixels) std::fill(std::begin(row), std::end(row), uint8_t{0});
  for (auto& row : surface.faint) std::fill(std::begin(row), std::end(row), uint8_t{0});
  surface.textCount = 0;
  surface.x = surface.y = 0;
  surfaceChanged();
}

void setViewPort(int left, int top, int right, int bottom, bool clip) {
  // Clamping also keeps right from being left of left and bottom from being above top; for
  // example, setViewPort(700, 10, 5, 20, …) gives columns 639..639.
  left = std::clamp(left, 0, surfaceWidth - 1);
  right = std::clamp(right, left, surfaceWidth - 1);
  top = std::clamp(top, 0, surfaceHeight - 1);
  bottom = std::clamp(bottom, top, surfaceHeight - 1);
  surface.view = ViewPort{left, top, right, bottom, clip};
  surface.x = surface.y = 0;
}

ViewPort getViewSettings() { return surface.view; }

void clearViewPort() {
  const ViewPort& v = surface.view;
  // The loop runs over the whole viewport, whatever the clip flag; setViewPort's clamping keeps it
  // on the surface. Faint marks are cleared here whatever faintDrawing says.
  for (int y = v.top; y <= v.bottom; ++y)
    for (int x = v.left; x <= v.right; ++x) {
      surface.pixels[y][x] = 0;
      surface.faint[y][x / 8] &= static_cast<uint8_t>(~(1 << (x % 8)));
    }
  forgetSurfaceTexts(v.left, v.top, v.right, v.bottom);
  surface.x = surface.y = 0;
  surfaceChanged();
}

void setColor(int colour) { surface.colour = static_cast<uint8_t>(colour & 0x0F); }
int getColor() { return surface.colour; }

void setFillStyle(int pattern, int colour) {
  // Any pattern other than emptyFill is drawn solid.
  surface.fillPattern = pattern == emptyFill ? emptyFill : solidFill;
  surface.fillColour = static_cast<uint8_t>(colour & 0x0F);
}

void setLineStyle(uint16_t pattern) { surface.linePattern = pattern; }

void setFaintDrawing(bool on) { surface.faintDrawing = on; }

void putPixel(int x, int y, int colour) { plotClipped(x, y, static_cast<uint8_t>(colour)); }

int getPixel(int x, int y) {
  const int ax = surface.view.left + x, ay = surface.view.top + y;
  // Offset by the viewport but not clipped to it: only the surface bounds give 0.
  return onSurface(ax, ay) ? surface.pixels[ay][ax] : 0;
}

void line(int x1, int y1, int x2, int y2) {
  // Nothing to draw when both ends lie beyond the same edge of the drawable area.
  int left, top, right, bottom;
  drawableArea(left, top, right, bottom);
  const int ox = surface.view.left, oy = surface.view.top;
  // Only lines lying wholly beyond one edge are rejected; others are walked end to end and clipped
  // pixel by pixel.
  if ((x1 + ox < left && x2 + ox < left) || (x1 + ox > right && x2 + ox > right) || (y1 + oy < top && y2 + oy < top) ||
      (y1 + oy > bottom && y2 + oy > bottom))
    return;
  // Bresenham's method with dy kept negative. long keeps the differences of extreme int ends from
  // overflowing.
  const long dx = std::labs(static_cast<long>(x2) - x1), dy = -std::labs(static_cast<long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long error = dx + dy;
  int x = x1, y = y1;
  const uint16_t pattern = surface.linePattern;
  for (int step = 0;; ++step) {
    // The pattern counts steps from this line's first end, and bit 15 comes first. Dotted 0xCCCC
    // gives two pixels on, then two off, even where the pixels are clipped away.
    if (pattern & (0x8000u >> (step & 15))) plotClipped(x, y, surface.colour);
    if (x == x2 && y == y2) break;
    const long twice = 2 * error;
    // Both tests can pass on one step, which makes a diagonal move.
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void moveTo(int x, int y) {
  surface.x = x;
  surface.y = y;
}

void lineTo(int x, int y) {
  // The current position ends at the line's far end.
  line(surface.x, surface.y, x, y);
  moveTo(x, y);
}

int getX() { return surface.x; }
int getY() { return surface.y; }

void rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

void bar(int left, int top, int right, int bottom) {
  if (surface.fillPattern == emptyFill) return;
  fillRectangle(left, top, right, bottom, surface.fillColour);
}

void bar3D(int left, int top, int right, int bottom, int depth, bool topFlag) {
  // The front face is filled and then outlined in the drawing colour.
  bar(left, top, right, bottom);
  rectangle(left, top, right, bottom);
  if (depth <= 0) return;
  // For example, depth 8 gives rise 6 (integer division); the depth edges go up and to the right.
  const int rise = depth * 3 / 4;
  line(right, bottom, right + depth, bottom - rise);
  line(right + depth, bottom - rise, right + depth, top - rise);
  // Without topFlag only the right side face is drawn.
  if (topFlag) {
    line(right, top, right + depth, top - rise);
    line(left, top, left + depth, top - rise);
    line(left + depth, top - rise, right + depth, top - rise);
  }
}

void circle(int x, int y, int radius) { ellipse(x, y, 0, 360, radius, radius); }

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  arcOutline(x, y, arcRange(startAngle, endAngle), clampRadius(xRadius), clampRadius(yRadius));
}

void fillEllipse(int x, int y, int xRadius, int yRadius) {
  const int a = clampRadius(xRadius), b = clampRadius(yRadius);
  // The inside is filled first and the whole outline is then drawn over it in the drawing colour.
  fillInside(x, y, a, b, [](int, int) { return true; });
  arcOutline(x, y, ArcRange{}, a, b);
}

void pieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  const int r = clampRadius(radius);
  const ArcRange range = arcRange(startAngle, endAngle);
  // The centre is always filled, since pointAngle gives it 0, which the range may not hold.
  fillInside(x, y, r, r, [&](int dx, int dy) { return (dx == 0 && dy == 0) || range.holds(pointAngle(dx, dy, r, r)); });
  arcOutline(x, y, range, r, r);
  // A whole circle has no radius edges.
  if (range.sweep >= 360) return;
  const double s = range.start * pi / 180, e = (range.start + range.sweep) * pi / 180;
  // The two radii run from the centre to the arc's ends, with y negated for the downward screen.
  line(x, y, x + static_cast<int>(std::lround(r * std::cos(s))), y - static_cast<int>(std::lround(r * std::sin(s))));
  line(x, y, x + static_cast<int>(std::lround(r * std::cos(e))), y - static_cast<int>(std::lround(r * std::sin(e))));
}

int imageSize(int left, int top, int right, int bottom) {
  // The size is four bytes plus one per pixel: 10 by 10 gives 104, while 65 by 64 is over capacity
  // and gives 0.
  const long width = std::labs(static_cast<long>(right) - left) + 1, height = std::labs(static_cast<long>(bottom) - top) + 1;
  return width * height <= imagePixelCapacity ? static_cast<int>(4 + width * height) : 0;
}

void getImage(int left, int top, int right, int bottom, GraphImage& image) {
  image.width = 0;
  image.height = 0;
  // An image too large is left 0 by 0, so putImage draws nothing with it.
  if (imageSize(left, top, right, bottom) == 0) return;
  image.width = std::abs(right - left) + 1;
  image.height = std::abs(bottom - top) + 1;
  const int x0 = std::min(left, right), y0 = std::min(top, bottom);
  for (int row = 0; row < image.height; ++row)
    for (int column = 0; column < image.width; ++column)
      image.pixels[row * image.width + column] = static_cast<uint8_t>(getPixel(x0 + column, y0 + row));
}

void putImage(int x, int y, const GraphImage& image, PutMode mode) {
  int left, top, right, bottom;
  drawableArea(left, top, right, bottom);
  // Rows and columns outside the drawable area are skipped. The faint marks and the text table are
  // not touched.
  for (int row = 0; row < image.height; ++row) {
    const int ay = surface.view.top + y + row;
    if (ay < top || ay > bottom) continue;
    for (int column = 0; column < image.width; ++column) {
      const int ax = surface.view.left + x + column;
      if (ax < left || ax > right) continue;
      const uint8_t source = image.pixels[row * image.width + column];
      uint8_t& target = surface.pixels[ay][ax];
      switch (mode) {
      case PutMode::copy: target = source; break;
      case PutMode::xorPut: target ^= source; break;
      case PutMode::orPut: target |= source; break;
      case PutMode::andPut: target &= source; break;
      // notPut stores the source inverted in four bits; for example, 5 becomes 10.
      case PutMode::notPut: target = static_cast<uint8_t>(~source & 0x0F); break;
      }
    }
  }
  surfaceChanged();
}

} // namespace platform
