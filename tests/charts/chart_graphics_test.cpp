#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>

#include "charts/chart_graphics.hpp"
#include "platform/graphics_mode.hpp"
#include "support/chart_capture.hpp"
#include "support/screen_capture.hpp"

namespace {

using namespace charts;
using platform::GraphImage;

int countColour(const GraphImage& image, int colour) {
  int n = 0;
  for (int i = 0; i < image.width * image.height; ++i) n += image.pixels[i] == colour;
  return n;
}

int countSet(const GraphImage& image) {
  int n = 0;
  for (int i = 0; i < image.width * image.height; ++i) n += image.pixels[i] != 0;
  return n;
}

using ChartGraphics = testsupport::ChartTest;

TEST_F(ChartGraphics, LayoutAndScaleLimitsOfTheVgaScreen) {
  EXPECT_EQ(maxX, 639);
  EXPECT_EQ(maxY, 479);
  EXPECT_EQ(chartWidth, 639);
  EXPECT_DOUBLE_EQ(chartHeight, 420);
  struct Case {
    const ScreenArea& area;
    int left, top, right, bottom;
    bool clip;
  };
  const Case cases[] = {{chartArea, 0, 17, 639, 437, true},      {statusPanel, 0, 440, 639, 479, true},
                        {titleBar, 0, 0, 639, 14, true},          {noteBox, 0, 392, 180, 437, false},
                        {designationBox, 469, 412, 639, 437, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.area.left, c.left);
    EXPECT_EQ(c.area.top, c.top);
    EXPECT_EQ(c.area.right, c.right);
    EXPECT_EQ(c.area.bottom, c.bottom);
    EXPECT_EQ(c.area.clip, c.clip);
  }
  EXPECT_NEAR(skyScaleLimit, 420.0 * 90 / 32767, 1e-12);
  EXPECT_NEAR(mapScaleLimit, 420.0 * 21600 / 32767, 1e-12);
  EXPECT_DOUBLE_EQ(aspect, 1.0);
  EXPECT_TRUE(colourDisplay);
}

TEST_F(ChartGraphics, MonochromeColoursAreWhiteOnBlack) {
  const ChartColours mono = chartColoursFor(false);
  const uint8_t* colours = reinterpret_cast<const uint8_t*>(&mono);
  for (std::size_t i = 0; i < sizeof mono; ++i) {
    const uint8_t* field = colours + i;
    const bool dark = field == &mono.skyNight || field == &mono.skyTwilight || field == &mono.skyDay ||
                      field == &mono.moonDark;
    EXPECT_EQ(*field, dark ? 0 : 15) << "field " << i;
  }
  const ChartColours colour = chartColoursFor(true);
  EXPECT_EQ(colour.crossHair, 13);
  EXPECT_EQ(colour.skyDay, 9);
  EXPECT_EQ(colour.radiant[1], 10);
  EXPECT_EQ(colour.limitCircle, 13);
}

TEST_F(ChartGraphics, ImagesHaveTheirSizesAndDensities) {
  const int star = ChartPalette.star;
  EXPECT_EQ(images.starDisc[0].width, 3);
  EXPECT_EQ(countColour(images.starDisc[0], star), 5) << "a ring of radius 1 and its centre";
  for (int radius = 2; radius <= 5; ++radius) {
    const GraphImage& disc = images.starDisc[radius - 1];
    EXPECT_EQ(disc.width, 2 * radius + 1);
    EXPECT_EQ(disc.height, 2 * radius + 1);
    EXPECT_EQ(countColour(disc, star), countSet(disc));
    EXPECT_GT(countSet(disc), 3.0 * radius * radius) << "a filled disc of radius " << radius;
    EXPECT_LT(countSet(disc), (2 * radius + 1) * (2 * radius + 1));
  }
  EXPECT_EQ(images.twoPixel.width, 1);
  EXPECT_EQ(images.twoPixel.height, 2);
  EXPECT_EQ(countColour(images.twoPixel, star), 2);
  EXPECT_EQ(images.crossHair.width, 11);
  EXPECT_EQ(countColour(images.crossHair, ChartPalette.crossHair), 21);
  EXPECT_EQ(images.cluster.width, 9);
  EXPECT_EQ(countColour(images.cluster, star), 25 - 4 - 2);
  EXPECT_EQ(images.nebula.width, 31);
  EXPECT_EQ(images.nebula.height, 21);
  EXPECT_GT(countSet(images.nebula), 60) << "100 dots, some cut off or on each other";
  EXPECT_LE(countSet(images.nebula), 100);
  EXPECT_EQ(images.radiant.width, 21);
  for (int shade = 0; shade < 3; ++shade) EXPECT_GT(countColour(images.radiant, ChartPalette.radiant[shade]), 5);
  EXPECT_LE(countSet(images.radiant), 90);
}

TEST_F(ChartGraphics, GibbousMoonsAreMostlyLitTowardTheirDirection) {
  for (int i = 0; i < 8; ++i) {
    const GraphImage& moon = images.gibbousMoon[i];
    ASSERT_EQ(moon.width, 37);
    ASSERT_EQ(moon.height, 37);
    const int lit = countColour(moon, ChartPalette.moonLit), dark = countColour(moon, ChartPalette.moonDark);
    EXPECT_GT(lit, 2 * dark) << "direction " << i * 45;
    EXPECT_GT(dark, 40) << "direction " << i * 45;
    EXPECT_NEAR(lit + dark, 3.14159 * 17.5 * 17.5, 60);
    // A point 12 pixels toward the lit direction is lit, one 14 the other way dark.
    const double a = i * 45 * 3.14159265 / 180;
    const int litX = 18 + static_cast<int>(std::lround(12 * std::cos(a)));
    const int litY = 18 - static_cast<int>(std::lround(12 * std::sin(a)));
    const int darkX = 18 - static_cast<int>(std::lround(14 * std::cos(a)));
    const int darkY = 18 + static_cast<int>(std::lround(14 * std::sin(a)));
    EXPECT_EQ(moon.pixels[litY * 37 + litX], ChartPalette.moonLit) << "direction " << i * 45;
    EXPECT_EQ(moon.pixels[darkY * 37 + darkX], ChartPalette.moonDark) << "direction " << i * 45;
  }
}

TEST(ChartGraphicsStart, WithoutAPresenterTheChartsStayUnavailable) {
  testsupport::startScreenCapture();
  ::setenv("KORVANIX_GRAPHICS", "none", 1);
  initGraphics();
  ::unsetenv("KORVANIX_GRAPHICS");
  EXPECT_TRUE(graphicsUnavailable);
  EXPECT_TRUE(testsupport::everShown("Charts switched off (KORVANIX_GRAPHICS=none)"));
  testsupport::stopScreenCapture();
}

TEST(ChartGraphicsStart, AMissingOrUnreadableFontFileIsTheDriverNotFound) {
  struct Case {
    const char* what;
    bool directory; // GRAPH.FNT is a directory; otherwise there is none
    const char* message;
  };
  const Case cases[] = {
      {"no font file", false, "Graphics font file GRAPH.FNT not found"},
      {"a directory in its place", true, "Graphics font file GRAPH.FNT is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDirectory fonts;
    if (c.directory) std::filesystem::create_directory(fonts.file("GRAPH.FNT"));
    int driver = platform::detectDriver, mode = 0;
    platform::initGraph(driver, mode, fonts.path() + "/");
    const int result = platform::graphResult();
    EXPECT_EQ(result, platform::grFileNotFound);
    EXPECT_EQ(platform::graphErrorMsg(result), c.message);
    EXPECT_EQ(platform::graphResult(), platform::grOk) << "the result reads once";
  }
}

} // namespace
