/*
 * Draws text on the chart surface with bitmap fonts and keeps the text settings. setTextStyle
 * picks the small font, or otherwise the default one. The small font file is loaded on first use
 * from the directory initGraph recorded. scales turns the size, or the user ratio, into
 * whole-pixel magnifications that textWidth, textHeight and outTextXY share. outTextXY places the
 * text by its justification, notes the characters that fall inside the drawable area in the
 * surface's text table, and then plots each set glyph pixel, enlarged, through the viewport's
 * clipping.
 */
#include "platform/graphics_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graph_fonts.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/graphics_surface.hpp"

namespace platform {

namespace {

struct TextSettings {
  int font = defaultFont;
  int size = 1;
  int multiplyX = 1, divideX = 1, multiplyY = 1, divideY = 1;
  int horizontal = leftText, vertical = topText;
};

TextSettings settings;
std::string fontDirectory;

const BitmapFont& currentFont() {
  // The small font is used only when it is selected and loaded; otherwise the chart font is.
  return settings.font == smallFont && graphFonts[smallFontId].loaded ? graphFonts[smallFontId] : graphFonts[chartFontId];
}

int ratioScale(int multiply, int divide) {
  // Nearest whole ratio, at least 1: 3/2 gives 2 and 1/3 gives 1, and a non-positive divisor gives
  // 1.
  return divide <= 0 ? 1 : std::max(1, static_cast<int>(std::lround(static_cast<double>(multiply) / divide)));
}

// Whole-pixel magnification of the font's cell.
void scales(int& sx, int& sy) {
  // For the small font, size 8 gives 2 and size 6 gives 2, since lround(1.5) is 2; sizes below 6
  // give 1.
  if (settings.font == smallFont) {
    if (settings.size == userCharSize) {
      sx = ratioScale(settings.multiplyX, settings.divideX);
      sy = ratioScale(settings.multiplyY, settings.divideY);
    } else {
      // Size 4 is the small font's own size.
      sx = sy = std::max(1, static_cast<int>(std::lround(settings.size / 4.0)));
    }
  } else {
    // Sizes 0 and 1 both draw at natural size.
    sx = sy = std::max(1, settings.size);
  }
}

bool loadSmallFont() {
  // The file is read only once; later calls reuse the loaded font.
  if (graphFonts[smallFontId].loaded) return true;
  const std::string path = fontDirectory + smallFontFile;
  std::string problem;
  FontFileResult result = readFontFile(path, &problem);
  if (result == FontFileResult::ok && graphFonts[smallFontId].loaded) return true;
  if (result == FontFileResult::ok) result = FontFileResult::damaged; // a file without the small font
  // The failure becomes the graph result, which the caller can read with graphResult.
  setFontFileFault(result, problem, true);
  return false;
}

// The characters of a text that fall whole inside the drawable area, recorded with the
// box they take (viewport-relative `left` and `top`).
void recordDrawnText(int left, int top, int cellWidth, int height, uint8_t colour, std::string_view text) {
  const GraphSurface& surface = graphSurface();
  const ViewPort& view = surface.view;
  int areaLeft = 0, areaTop = 0, areaRight = surfaceWidth - 1, areaBottom = surfaceHeight - 1;
  if (view.clip) {
    areaLeft = std::max(areaLeft, view.left);
    areaTop = std::max(areaTop, view.top);
    areaRight = std::min(areaRight, view.right);
    areaBottom = std::min(areaBottom, view.bottom);
  }
  const int absoluteLeft = left + view.left, absoluteTop = top + view.top;
  const int middleY = absoluteTop + height / 2;
  // The text is recorded only if its vertical middle lies inside the area.
  if (text.empty() || cellWidth <= 0 || middleY < areaTop || middleY > areaBottom) return;
  std::size_t first = 0, end = text.size();
  while (first < end && absoluteLeft + static_cast<int>(first) * cellWidth < areaLeft) ++first;
  while (end > first && absoluteLeft + static_cast<int>(end) * cellWidth - 1 > areaRight) --end;
  if (first == end) return;
  recordSurfaceText(absoluteLeft + static_cast<int>(first) * cellWidth, absoluteTop,
                    absoluteLeft + static_cast<int>(end) * cellWidth - 1, absoluteTop + height - 1, colour,
                    text.substr(first, end - first));
}

} // namespace

void setFontDirectory(std::string_view directory) { fontDirectory = directory; }

void resetTextSettings() { settings = TextSettings{}; }

void setTextStyle(int font, int, int size) {
  // Without the small font its text comes out in the default font at its own size.
  if (font == smallFont && !loadSmallFont()) font = defaultFont, size = 1;
  settings.font = font == smallFont ? smallFont : defaultFont;
  // Sizes are held to 0..10.
  settings.size = std::clamp(size, 0, 10);
}

void setUserCharSize(int multiplyX, int divideX, int multiplyY, int divideY) {
  settings.multiplyX = multiplyX;
  settings.divideX = divideX;
  settings.multiplyY = multiplyY;
  settings.divideY = divideY;
}

void setTextJustify(int horizontal, int vertical) {
  settings.horizontal = std::clamp(horizontal, 0, 2);
  settings.vertical = std::clamp(vertical, 0, 2);
}

int textWidth(std::string_view text) {
  int sx, sy;
  scales(sx, sy);
  // For example, five characters of a font 8 pixels wide at sx 2 measure 80 pixels.
  return static_cast<int>(text.size()) * currentFont().width * sx;
}

int textHeight(std::string_view) {
  int sx, sy;
  scales(sx, sy);
  return currentFont().height * sy;
}

void outTextXY(int x, int y, std::string_view text) {
  const BitmapFont& font = currentFont();
  // Without a loaded font nothing is drawn or recorded.
  if (!font.loaded) return;
  int sx, sy;
  scales(sx, sy);
  const int width = textWidth(text), height = textHeight(text);
  // A centred text starts half its width left of x, and a right-justified one a whole width left
  // of x.
  const int left = settings.horizontal == leftText ? x : settings.horizontal == centreText ? x - width / 2 : x - width;
  const int top = settings.vertical == topText ? y : settings.vertical == middleText ? y - height / 2 : y - height;
  const uint8_t colour = static_cast<uint8_t>(getColor());
  // The characters are recorded before plotting, in absolute pixels.
  recordDrawnText(left, top, font.width * sx, height, colour, text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(text[i]);
    const int cellLeft = left + static_cast<int>(i) * font.width * sx;
    for (int row = 0; row < font.height; ++row)
      for (int column = 0; column < font.width; ++column)
        if (font.pixel(ch, column, row))
          for (int dy = 0; dy < sy; ++dy)
            for (int dx = 0; dx < sx; ++dx) plotClipped(cellLeft + column * sx + dx, top + row * sy + dy, colour);
  }
  surfaceChanged();
}

void outText(std::string_view text) {
  outTextXY(getX(), getY(), text);
  // Only left-justified text moves the current position, past the text's width.
  if (settings.horizontal == leftText) moveTo(getX() + textWidth(text), getY());
}

} // namespace platform
