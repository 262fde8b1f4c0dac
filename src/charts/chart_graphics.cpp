#include "charts/chart_graphics.hpp"

#include <cmath>
#include <string>

#include "astro/angles.hpp"
#include "astro/sky_positions.hpp"
#include "console/angle_text.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "platform/data_search.hpp"
#include "platform/graph_fonts.hpp"
#include "platform/graphics_display.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/graphics_text.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_screen.hpp"

namespace charts {

using namespace platform;

bool graphicsUnavailable = true;
std::string graphicsUnavailableReason = "Graphics not started";
bool colourDisplay = true;
int graphDriver = 0, graphMode = 0;
double aspect = 1;
double skyScaleLimit = 0, mapScaleLimit = 0;
ChartColours ChartPalette = chartColoursFor(true);
ScreenArea chartArea, statusPanel, titleBar, noteBox, designationBox;
int maxX = 639, maxY = 479;
int chartWidth = 639;
double chartHeight = 420;
ChartImages images;

namespace {

constexpr int failurePauseMs = 800;
constexpr double pi = 3.14159265358979323846;

// The dot images are scattered the same way every run.
unsigned dotSeed = 1;
int randomBelow(int limit) {
  dotSeed = dotSeed * 1103515245u + 12345u;
  return static_cast<int>((dotSeed >> 16) % static_cast<unsigned>(limit));
}

void capture(int width, int height, GraphImage& image) {
  getImage(0, 0, width - 1, height - 1, image);
  clearDevice();
}

void buildStarImages() {
  const ChartColours& c = ChartPalette;
  clearDevice();
  setColor(c.star);
  setFillStyle(solidFill, c.star);
  circle(1, 1, 1);
  putPixel(1, 1, c.star);
  capture(3, 3, images.starDisc[0]);
  for (int radius = 2; radius <= 5; ++radius) {
    fillEllipse(radius, radius, radius, radius);
    capture(2 * radius + 1, 2 * radius + 1, images.starDisc[radius - 1]);
  }
  putPixel(0, 0, c.star);
  putPixel(0, 1, c.star);
  capture(1, 2, images.twoPixel);

  // A 5 x 5 grid two pixels apart without its corners and two inner dots.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      const bool corner = (i == 0 || i == 4) && (j == 0 || j == 4);
      const bool leftOut = (i == 1 && j == 3) || (i == 3 && j == 1);
      if (!corner && !leftOut) putPixel(2 * i, 2 * j, c.star);
    }
  capture(9, 9, images.cluster);

  // 50 dots in a 30 x 30 square and 50 in its central 20 x 20, cut to 31 x 21.
  for (int n = 0; n < 50; ++n) putPixel(randomBelow(30), randomBelow(30) - 5, c.star);
  for (int n = 0; n < 50; ++n) putPixel(5 + randomBelow(20), randomBelow(20), c.star);
  setViewPort(0, 0, 30, 20, true);
  capture(31, 21, images.nebula);
  setViewPort(0, 0, maxX, maxY, true);

  // The radiant: its three shades spread less the brighter they are.
  const int counts[3] = {40, 20, 30}, spreads[3] = {21, 15, 9};
  for (int shade = 0; shade < 3; ++shade) {
    const int margin = (21 - spreads[shade]) / 2;
    for (int n = 0; n < counts[shade]; ++n)
      putPixel(margin + randomBelow(spreads[shade]), margin + randomBelow(spreads[shade]), c.radiant[shade]);
  }
  capture(21, 21, images.radiant);

  setColor(c.crossHair);
  line(0, 5, 10, 5);
  line(5, 0, 5, 10);
  capture(11, 11, images.crossHair);
}

void buildMoonImages() {
  const ChartColours& c = ChartPalette;
  clearDevice();
  for (int i = 0; i < 8; ++i) {
    const int direction = i * 45;
    setColor(c.moonDark);
    setFillStyle(solidFill, c.moonDark);
    pieSlice(18, 18, direction + 90, direction + 270, 17);
    setColor(c.moonLit);
    setFillStyle(solidFill, c.moonLit);
    pieSlice(18, 18, direction - 90, direction + 90, 17);
    // The lit slice from a centre toward the lit side makes more than half lit.
    const double d = direction * pi / 180;
    int x = 18 + static_cast<int>(std::lround(8 * std::cos(d)));
    int y = 18 - static_cast<int>(std::lround(8 * std::sin(d)));
    int start = direction + 180 - 65, end = direction + 180 + 65;
    switch (i) {
    case 1: y += 2; x -= 1; break;
    case 2: y += 1; start += 2; end -= 2; break;
    case 3: x += 1; y += 2; break;
    case 5: x += 1; y -= 2; break;
    case 6: y -= 1; start += 2; end -= 2; break;
    case 7: x -= 1; y -= 2; break;
    default: break;
    }
    pieSlice(x, y, start, end, i % 2 == 0 ? 19 : 18);
    circle(18, 18, 17);
    capture(37, 37, images.gibbousMoon[i]);
  }
}

} // namespace

ChartColours chartColoursFor(bool colour) {
  if (colour)
    return ChartColours{13, 15, 7, 14, {1, 10, 13}, 6, 4, 2, 10, 7, 14, 11, 3, 12, 12, 7, 5, 7, 0, 1, 9, 8, 2,
                        15, 11, 9, 12, 7, 13, 10, 14, 7, 13, 14, 8, 7, 10, 11, 15, 14, 13, 12};
  return ChartColours{15, 15, 15, 15, {15, 15, 15}, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 0, 0, 0, 0, 15,
                      15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
}

void selectArea(const ScreenArea& area) { setViewPort(area.left, area.top, area.right, area.bottom, area.clip); }

void openPanel(const ScreenArea& area) {
  selectArea(area);
  clearViewPort();
  setColor(ChartPalette.frame);
  setTextStyle(defaultFont, horizontalDirection, 1);
  setTextJustify(leftText, topText);
  rectangle(0, 0, area.right - area.left, area.bottom - area.top);
}

void writeTitle(const std::string& text) {
  openPanel(titleBar);
  setColor(ChartPalette.title);
  outTextXY(0, 3, text);
}

std::string chartPlaceText() {
  return "  Lat " + console::anglestr(astro::degrees(astro::chartLat), 14) + ", Long " +
         console::anglestr(astro::degrees(astro::chartLong), 15);
}

void setUpChartLayout() {
  ChartPalette = chartColoursFor(colourDisplay);
  maxX = getMaxX();
  maxY = getMaxY();
  chartArea = ScreenArea{0, 17, maxX, maxY - 42, true};
  statusPanel = ScreenArea{0, maxY - 39, maxX, maxY, true};
  titleBar = ScreenArea{0, 0, maxX, 14, true};
  noteBox = ScreenArea{0, maxY - 87, 180, maxY - 42, false};
  designationBox = ScreenArea{maxX - 170, maxY - 67, maxX, maxY - 42, false};
  chartWidth = maxX;
  chartHeight = maxY - 59.0;
  skyScaleLimit = chartHeight * 90 / 32767;
  mapScaleLimit = chartHeight * 21600 / 32767;
  int xAspect = 1, yAspect = 1;
  getAspectRatio(xAspect, yAspect);
  aspect = static_cast<double>(yAspect) / xAspect;
}

void buildChartImages() {
  graphDefaults();
  dotSeed = 1;
  buildStarImages();
  buildMoonImages();
  graphDefaults();
  clearDevice();
}

void initGraphics() {
  graphicsUnavailable = true;
  graphDriver = detectDriver;
  // Our graphics "driver" is its font file: where it is found, the small font is too.
  const std::string path = dataPath(graphFontFile);
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  initGraph(graphDriver, graphMode, directory);
  const int result = graphResult();
  const std::string notice = takeGraphicsNotice();
  // The start-up progress text ends the line the cursor is on: a message starts its own.
  if ((result != grOk || !notice.empty()) && whereX() > 1) console::putLine();
  if (result != grOk) {
    graphicsUnavailableReason = graphErrorMsg(result);
    console::put(graphicsUnavailableReason);
    console::putLine();
    waitMilliseconds(failurePauseMs);
    return;
  }
  if (!notice.empty()) {
    console::put(notice);
    console::putLine();
    waitMilliseconds(failurePauseMs);
  }
  graphicsUnavailable = false;
  graphMode = getMaxMode();
  colourDisplay = graphDriver == 3 || graphDriver == 4 || graphDriver == 6 || graphDriver == vgaDriver;
  setUpChartLayout();
  buildChartImages();
  setTextStyle(smallFont, horizontalDirection, 4);
  const int fontResult = graphResult();
  if (fontResult != grOk) {
    // The chart surface is not on view at start: the message goes on the text screen.
    if (whereX() > 1) console::putLine();
    console::put(" Graphics error : " + graphErrorMsg(fontResult));
    while (!keyPressed()) waitMilliseconds(20);
  }
  restoreCrtMode();
}

} // namespace charts
