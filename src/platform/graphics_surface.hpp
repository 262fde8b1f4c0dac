// The chart surface: one 640 x 480 picture of 16 colours (the PC's VGA high mode) that
// the charts draw on with the operations of a PC graphics library, and that the
// presenters show. Coordinates are relative to the current viewport, angles are degrees
// counter-clockwise from the right (screen y grows downward).
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int surfaceWidth = 640, surfaceHeight = 480;

struct ViewPort {
  int left = 0, top = 0, right = surfaceWidth - 1, bottom = surfaceHeight - 1;
  bool clip = true; // drawing outside the viewport is cut off
};

enum FillPattern { emptyFill = 0, solidFill = 1 };

// The patterns of line(): sixteen pixels, the highest bit first, a set bit drawn.
constexpr uint16_t solidLine = 0xFFFF, dottedLine = 0xCCCC, dashedLine = 0xF8F8;

// How putImage combines an image with the pixels under it.
enum class PutMode : uint8_t { copy, xorPut, orPut, andPut, notPut };

constexpr int imagePixelCapacity = 64 * 64;

struct GraphImage {
  int width = 0, height = 0;
  uint8_t pixels[imagePixelCapacity] = {};
};

// A text drawn on the surface, kept so that a presenter without pixels (the terminal's
// symbols) can write it as characters: its glyphs' box in absolute pixels, its colour
// and its characters (code page 437), as far as they were drawn inside the clipping.
constexpr int surfaceTextLength = 80;
constexpr int surfaceTextCapacity = 1024;

struct SurfaceText {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  uint8_t colour = 0;
  uint8_t length = 0;
  char text[surfaceTextLength] = {};
};

struct GraphSurface {
  uint8_t pixels[surfaceHeight][surfaceWidth] = {};
  // In drawing order. A text drawn at the place of another replaces it; clearing or
  // filling the area under a text, or writing over it in black, forgets it. When the
  // table is full, further texts stay pixels only.
  SurfaceText texts[surfaceTextCapacity];
  int textCount = 0;
  ViewPort view;
  uint8_t colour = 15;
  uint8_t fillColour = 15;
  int fillPattern = solidFill;
  uint16_t linePattern = solidLine;
  int x = 0, y = 0; // the current position
  unsigned changes = 0; // moves on every drawing operation: presenters redraw when it has moved
  // Pixels drawn faint (a sheet's grid), a bit each, eight to a byte along the row: a
  // presenter too coarse to tell thin lines apart gives them a faint mark of their own.
  // Drawing over a pixel otherwise takes its mark away.
  uint8_t faint[surfaceHeight][surfaceWidth / 8] = {};
  bool faintDrawing = false;
};

inline bool faintPixel(const GraphSurface& s, int x, int y) { return (s.faint[y][x / 8] >> (x % 8)) & 1; }

GraphSurface& graphSurface();

int getMaxX();
int getMaxY();
// The pixel's height over its width as two numbers (square pixels: equal).
void getAspectRatio(int& xAspect, int& yAspect);

// Full-screen viewport with clipping, colour 15, solid fill in 15, solid lines, position
// (0, 0) and the default text settings.
void graphDefaults();
void clearDevice();  // all of the surface black; position (0, 0)
void setViewPort(int left, int top, int right, int bottom, bool clip);
ViewPort getViewSettings();
void clearViewPort(); // the viewport black; position (0, 0)

void setColor(int colour);
int getColor();
void setFillStyle(int pattern, int colour);
// The pattern line() and lineTo() follow (rectangles too); arcs stay solid.
void setLineStyle(uint16_t pattern);
// What is drawn from here on is marked faint (see GraphSurface::faint), until turned off.
void setFaintDrawing(bool on);

void putPixel(int x, int y, int colour);
int getPixel(int x, int y); // 0 off the surface

void line(int x1, int y1, int x2, int y2);
void moveTo(int x, int y);
void lineTo(int x, int y);
int getX();
int getY();
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom); // filled, no outline
void bar3D(int left, int top, int right, int bottom, int depth, bool topFlag);
void circle(int x, int y, int radius);
// The arc of an ellipse from startAngle to endAngle, counter-clockwise; an end below
// the start goes on through 360.
void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void fillEllipse(int x, int y, int xRadius, int yRadius); // filled, outlined in the colour
void pieSlice(int x, int y, int startAngle, int endAngle, int radius);

int imageSize(int left, int top, int right, int bottom); // bytes; 0 when too large
void getImage(int left, int top, int right, int bottom, GraphImage& image);
void putImage(int x, int y, const GraphImage& image, PutMode mode);

// Notes a text drawn on the surface (absolute pixels; see SurfaceText).
void recordSurfaceText(int left, int top, int right, int bottom, uint8_t colour, std::string_view text);
// Forgets the texts whose middle lies in the rectangle (absolute pixels).
void forgetSurfaceTexts(int left, int top, int right, int bottom);

// Marks the surface changed for the presenters (text drawing uses it too).
void surfaceChanged();
// A pixel in absolute coordinates, already clipped by the caller's rules.
void plotAbsolute(int x, int y, uint8_t colour);
// Sets a viewport-relative pixel if the viewport's clipping allows it.
void plotClipped(int x, int y, uint8_t colour);

} // namespace platform
