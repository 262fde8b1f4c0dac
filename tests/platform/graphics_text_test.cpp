#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/chart_picture.hpp"
#include "platform/graph_fonts.hpp"
#include "platform/graphics_mode.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"
#include "support/scripted_console.hpp"

namespace {

using namespace platform;

const std::string dataDirectory = std::string(KORVANIX_SOURCE_DIR) + "/data/";

class GraphText : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(readFontFile(dataDirectory + graphFontFile), FontFileResult::ok);
    graphFonts[smallFontId].loaded = false;
    setFontDirectory(dataDirectory);
    graphDefaults();
    clearDevice();
  }
  // The box holding every pixel of `colour`.
  static void inkBox(int colour, int& left, int& top, int& right, int& bottom) {
    left = top = 10000;
    right = bottom = -1;
    for (int y = 0; y < surfaceHeight; ++y)
      for (int x = 0; x < surfaceWidth; ++x)
        if (graphSurface().pixels[y][x] == colour) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
  }
};

TEST_F(GraphText, DefaultFontIsEightByEightAndScales) {
  EXPECT_EQ(textWidth("Lat"), 24);
  EXPECT_EQ(textHeight("Lat"), 8);
  setTextStyle(defaultFont, horizontalDirection, 2);
  EXPECT_EQ(textWidth("Lat"), 48);
  EXPECT_EQ(textHeight("Lat"), 16);
}

TEST_F(GraphText, SmallFontAtSizeFourAndUserSizeOneToOne) {
  setTextStyle(smallFont, horizontalDirection, 4);
  EXPECT_EQ(graphResult(), grOk);
  const int width = textWidth("Sirius"), height = textHeight("Sirius");
  EXPECT_EQ(width, 6 * graphFonts[smallFontId].width);
  EXPECT_LT(width, 6 * 8);
  setUserCharSize(1, 1, 1, 1);
  setTextStyle(smallFont, horizontalDirection, userCharSize);
  EXPECT_EQ(textWidth("Sirius"), width);
  EXPECT_EQ(textHeight("Sirius"), height);
}

TEST_F(GraphText, AMissingSmallFontIsReportedAndTheDefaultFontStays) {
  testsupport::TempDirectory empty;
  setFontDirectory(empty.path() + "/");
  setTextStyle(smallFont, horizontalDirection, 4);
  EXPECT_EQ(graphResult(), grFontNotFound);
  EXPECT_EQ(graphErrorMsg(grFontNotFound), "Small font file SMALL.FNT not found");
  EXPECT_EQ(textWidth("ab"), 16);
}

TEST_F(GraphText, JustificationPlacesTheTextAboutThePoint) {
  struct Case {
    int horizontal, vertical;
    int wantLeft, wantRight, wantTop, wantBottom; // the cell box of "HH" written at (320, 240)
  };
  const Case cases[] = {
      {leftText, topText, 320, 335, 240, 247},
      {centreText, middleText, 312, 327, 236, 243},
      {rightText, bottomText, 304, 319, 232, 239},
  };
  for (const Case& c : cases) {
    clearDevice();
    setColor(12);
    setTextJustify(c.horizontal, c.vertical);
    outTextXY(320, 240, "HH");
    int left, top, right, bottom;
    inkBox(12, left, top, right, bottom);
    EXPECT_GE(left, c.wantLeft);
    EXPECT_LE(right, c.wantRight);
    EXPECT_GE(top, c.wantTop);
    EXPECT_LE(bottom, c.wantBottom);
    EXPECT_GE(right - left, 8) << "two letters' worth of ink";
  }
}

TEST_F(GraphText, OutTextMovesOnWhenLeftJustified) {
  moveTo(10, 10);
  outText("abc");
  EXPECT_EQ(getX(), 34);
  setTextJustify(centreText, topText);
  outText("abc");
  EXPECT_EQ(getX(), 34);
}

TEST_F(GraphText, TextIsClippedByTheViewport) {
  setViewPort(0, 0, 20, 20, true);
  setColor(15);
  outTextXY(0, 0, "WWWWWWWW");
  int left, top, right, bottom;
  inkBox(15, left, top, right, bottom);
  EXPECT_LE(right, 20);
}

TEST_F(GraphText, FontFilesAreCheckedWhenRead) {
  testsupport::TempDirectory dir;
  EXPECT_EQ(readFontFile(dir.file("none.FNT")), FontFileResult::notFound);
  std::ofstream(dir.file("bad.FNT")) << "KVF1\x01\x00\x08\x08short";
  EXPECT_EQ(readFontFile(dir.file("bad.FNT")), FontFileResult::damaged);
  std::ofstream(dir.file("other.FNT")) << "GIF89a";
  EXPECT_EQ(readFontFile(dir.file("other.FNT")), FontFileResult::damaged);
  std::filesystem::create_directory(dir.file("dir.FNT"));
  std::string problem;
  EXPECT_EQ(readFontFile(dir.file("dir.FNT"), &problem), FontFileResult::unreadable);
  EXPECT_EQ(problem, "is a directory");
  EXPECT_TRUE(graphFonts[chartFontId].loaded) << "a bad file leaves the fonts read before";
}

TEST_F(GraphText, ThePictureHoldsTheSurfaceInThePaletteColours) {
  for (int y = 0; y < surfaceHeight; ++y)
    for (int x = 0; x < surfaceWidth; ++x) putPixel(x, y, (x / 40 + y) % 16);
  testsupport::TempDirectory dir;
  std::string error;
  ASSERT_TRUE(writeSurfacePng(graphSurface(), dir.file("a.png"), error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, dir.file("a.png").c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  int wrong = 0;
  for (int y = 0; y < surfaceHeight; ++y)
    for (int x = 0; x < surfaceWidth; ++x) {
      const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
      const uint32_t got = static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
      wrong += got != palette[(x / 40 + y) % 16];
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(GraphText, PicturesTakeTheFirstFreeNumberAndNeverOverwrite) {
  testsupport::TempDirectory dir;
  const std::string here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::ofstream("korvanix-chart-1.png") << "kept";
  std::string name, error;
  EXPECT_TRUE(saveChartPicture(graphSurface(), name, error)) << error;
  EXPECT_EQ(name, "korvanix-chart-2.png");
  EXPECT_TRUE(saveChartPicture(graphSurface(), name, error));
  EXPECT_EQ(name, "korvanix-chart-3.png");
  std::string kept;
  std::ifstream("korvanix-chart-1.png") >> kept;
  EXPECT_EQ(kept, "kept");
  std::filesystem::current_path(here);
}

} // namespace
