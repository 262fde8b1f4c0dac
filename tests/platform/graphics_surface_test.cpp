#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/graphics_surface.hpp"

namespace {

using namespace platform;

class Surface : public ::testing::Test {
protected:
  void SetUp() override {
    graphDefaults();
    clearDevice();
  }
  static int count(int colour) {
    int n = 0;
    for (const auto& row : graphSurface().pixels)
      for (uint8_t p : row) n += p == colour;
    return n;
  }
  static int at(int x, int y) { return graphSurface().pixels[y][x]; }
};

TEST_F(Surface, PixelsReadBackRelativeToTheViewport) {
  putPixel(10, 20, 12);
  EXPECT_EQ(getPixel(10, 20), 12);
  setViewPort(100, 50, 300, 200, true);
  putPixel(10, 20, 9);
  EXPECT_EQ(getPixel(10, 20), 9);
  EXPECT_EQ(at(110, 70), 9);
  EXPECT_EQ(at(10, 20), 12);
  EXPECT_EQ(getPixel(-100, -50), 0) << "off the surface reads as black";
  EXPECT_EQ(getPixel(5000, 5000), 0);
}

TEST_F(Surface, ClippingCutsAtTheViewportOnlyWhenAskedTo) {
  setViewPort(100, 100, 199, 199, true);
  setColor(14);
  line(-50, 50, 150, 50); // runs out of the viewport on both sides
  EXPECT_EQ(count(14), 100);
  EXPECT_EQ(at(99, 150), 0);
  EXPECT_EQ(at(100, 150), 14);
  EXPECT_EQ(at(199, 150), 14);
  EXPECT_EQ(at(200, 150), 0);

  clearDevice();
  setViewPort(100, 100, 199, 199, false);
  line(-50, 50, 150, 50);
  EXPECT_EQ(count(14), 201) << "without clipping only the surface's edges cut";
  EXPECT_EQ(at(50, 150), 14);
  putPixel(-200, 0, 14); // off the surface
  EXPECT_EQ(count(14), 201);
}

TEST_F(Surface, ClearViewPortClearsOnlyTheViewport) {
  setFillStyle(solidFill, 4);
  bar(0, 0, 639, 479);
  setViewPort(10, 10, 19, 19, true);
  clearViewPort();
  EXPECT_EQ(count(0), 100);
  EXPECT_EQ(at(9, 9), 4);
  EXPECT_EQ(at(10, 10), 0);
}

TEST_F(Surface, BarsFillWithoutOutlineAndRectanglesOutlineOnly) {
  setColor(15);
  setFillStyle(solidFill, 2);
  bar(10, 10, 19, 14);
  EXPECT_EQ(count(2), 50);
  EXPECT_EQ(count(15), 0);
  rectangle(30, 30, 39, 34);
  EXPECT_EQ(count(15), 2 * 10 + 2 * 3);
  EXPECT_EQ(at(35, 32), 0);
}

TEST_F(Surface, CircleLiesOnItsRadius) {
  setColor(11);
  circle(300, 200, 40);
  int n = 0;
  for (int y = 0; y < surfaceHeight; ++y)
    for (int x = 0; x < surfaceWidth; ++x)
      if (at(x, y) == 11) {
        ++n;
        EXPECT_NEAR(std::hypot(x - 300, y - 200), 40, 0.75) << x << "," << y;
      }
  EXPECT_GT(n, 200); // a closed ring: about 2 pi r pixels
  EXPECT_LT(n, 260);
  for (auto [x, y] : {std::pair{340, 200}, {260, 200}, {300, 160}, {300, 240}}) EXPECT_EQ(at(x, y), 11);
}

TEST_F(Surface, ArcsRunCounterClockwiseAndWrapThroughZero) {
  struct Case {
    int start, end;
    bool wantRight, wantLeft, wantTop, wantBottom;
  };
  const Case cases[] = {
      {0, 90, true, false, true, false},   // upper right quarter
      {90, 180, false, true, true, false}, // upper left
      {270, 90, true, false, true, true},  // the right half, through 0
      {180, 360, true, true, false, true}, // the lower half
  };
  for (const Case& c : cases) {
    clearDevice();
    setColor(10);
    ellipse(320, 240, c.start, c.end, 60, 30);
    EXPECT_EQ(at(380, 240) == 10, c.wantRight) << c.start << "-" << c.end;
    EXPECT_EQ(at(260, 240) == 10, c.wantLeft) << c.start << "-" << c.end;
    EXPECT_EQ(at(320, 210) == 10, c.wantTop) << c.start << "-" << c.end;
    EXPECT_EQ(at(320, 270) == 10, c.wantBottom) << c.start << "-" << c.end;
    // Nothing strays into the quarters the arc does not cross.
    for (int y = 0; y < surfaceHeight; ++y)
      for (int x = 0; x < surfaceWidth; ++x)
        if (at(x, y) == 10) {
          const double angle = std::fmod(std::atan2(-(y - 240) / 30.0, (x - 320) / 60.0) * 180 / M_PI + 360, 360);
          const double from = c.start, sweep = std::fmod(c.end - c.start + 360.0, 360.0);
          EXPECT_LE(std::fmod(angle - from + 360, 360), sweep + 3) << x << "," << y;
        }
  }
}

TEST_F(Surface, PieSliceFillsItsSectorAndOutlinesIt) {
  setColor(14);
  setFillStyle(solidFill, 1);
  pieSlice(320, 240, 0, 90, 20);
  EXPECT_EQ(at(330, 230), 1) << "inside the upper right quarter";
  EXPECT_EQ(at(310, 250), 0) << "the lower left quarter stays";
  EXPECT_EQ(at(310, 230), 0);
  EXPECT_EQ(at(340, 240), 14) << "the arc's end on the right";
  EXPECT_EQ(at(320, 220), 14) << "the arc's end at the top";
  EXPECT_EQ(at(330, 240), 14) << "the radius along 0 degrees";
  EXPECT_EQ(at(320, 230), 14) << "the radius along 90 degrees";

  clearDevice();
  setColor(7);
  setFillStyle(solidFill, 7);
  pieSlice(100, 100, 270, 90, 17); // a half disc lit on the right
  EXPECT_EQ(at(110, 100), 7);
  EXPECT_EQ(at(110, 110), 7);
  EXPECT_EQ(at(90, 100), 0);
  EXPECT_EQ(at(90, 90), 0);
}

TEST_F(Surface, FillEllipseFillsInsideAndOutlinesInTheColour) {
  setColor(15);
  setFillStyle(solidFill, 9);
  fillEllipse(200, 200, 30, 10);
  EXPECT_EQ(at(200, 200), 9);
  EXPECT_EQ(at(225, 202), 9);
  EXPECT_EQ(at(230, 200), 15);
  EXPECT_EQ(at(200, 190), 15);
  EXPECT_EQ(at(232, 200), 0);
  EXPECT_EQ(at(200, 188), 0);
}

TEST_F(Surface, ImagesComeBackAndXorTwiceRestoresTheScreen) {
  for (int y = 0; y < surfaceHeight; ++y)
    for (int x = 0; x < surfaceWidth; ++x) putPixel(x, y, (x * 7 + y * 3) % 16);
  GraphImage image;
  ASSERT_EQ(imageSize(0, 0, 10, 12), 4 + 11 * 13);
  getImage(0, 0, 10, 12, image);
  EXPECT_EQ(image.width, 11);
  EXPECT_EQ(image.height, 13);
  EXPECT_EQ(image.pixels[5 * 11 + 3], (3 * 7 + 5 * 3) % 16);

  static uint8_t before[surfaceHeight][surfaceWidth];
  std::memcpy(before, graphSurface().pixels, sizeof before);
  setViewPort(0, 17, 639, 437, true);
  for (int x : {-6, 100, 634}) { // across the viewport's edges too
    putImage(x, 200, image, PutMode::xorPut);
    EXPECT_NE(std::memcmp(before, graphSurface().pixels, sizeof before), 0);
    putImage(x, 200, image, PutMode::xorPut);
    EXPECT_EQ(std::memcmp(before, graphSurface().pixels, sizeof before), 0) << "at x " << x;
  }
  graphDefaults();
  clearDevice();
  putImage(50, 50, image, PutMode::copy);
  putImage(50, 50, image, PutMode::orPut);
  EXPECT_EQ(getPixel(53, 55), (3 * 7 + 5 * 3) % 16);
  EXPECT_EQ(imageSize(0, 0, 100, 100), 0) << "larger than an image can hold";
}

TEST_F(Surface, DrawingMovesTheChangeCount) {
  const unsigned before = graphSurface().changes;
  putPixel(1, 1, 3);
  EXPECT_NE(graphSurface().changes, before);
}

} // namespace
