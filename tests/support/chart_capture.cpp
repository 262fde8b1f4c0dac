#include "support/chart_capture.hpp"

#include <cstring>

#include "charts/chart_graphics.hpp"
#include "platform/graphics_display.hpp"
#include "support/screen_capture.hpp"

namespace testsupport {

namespace {
std::vector<SurfaceSnapshot> surfaces;
void capture() { surfaces.push_back(surfaceNow()); }
} // namespace

SurfaceSnapshot surfaceNow() {
  SurfaceSnapshot shot;
  const auto& pixels = platform::graphSurface().pixels;
  shot.pixels.assign(&pixels[0][0], &pixels[0][0] + sizeof pixels);
  return shot;
}

void startSurfaceCapture() {
  surfaces.clear();
  platform::setSurfacePresenter(capture);
}

void stopSurfaceCapture() { platform::setSurfacePresenter(nullptr); }

const std::vector<SurfaceSnapshot>& capturedSurfaces() { return surfaces; }

void ChartTest::SetUp() {
  ScriptedConsole::SetUp();
  startScreenCapture();
  startSurfaceCapture();
  charts::initGraphics();
  ASSERT_FALSE(charts::graphicsUnavailable);
  surfaces.clear();
}

void ChartTest::TearDown() {
  stopSurfaceCapture();
  stopScreenCapture();
  ScriptedConsole::TearDown();
}

void crossHairCentre(const SurfaceSnapshot& shot, int& x, int& y) {
  // The plus sign: 11 pixels across on its middle row.
  x = y = -1;
  const int colour = charts::ChartPalette.crossHair;
  for (int row = 0; row < platform::surfaceHeight; ++row)
    for (int column = 0; column + 10 < platform::surfaceWidth; ++column) {
      int run = 0;
      while (run < 11 && shot.at(column + run, row) == colour) ++run;
      if (run == 11) {
        x = column + 5;
        y = row;
        return;
      }
    }
}

} // namespace testsupport
