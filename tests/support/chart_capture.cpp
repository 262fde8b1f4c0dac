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
  // Later tests in the same process meet the charts as a program without them would.
  charts::graphicsUnavailable = true;
  stopSurfaceCapture();
  stopScreenCapture();
  ScriptedConsole::TearDown();
}

void crossHairCentre(const SurfaceSnapshot& shot, const SurfaceSnapshot& base, int& x, int& y) {
  x = y = -1;
  auto changed = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < platform::surfaceWidth && py < platform::surfaceHeight &&
           shot.at(px, py) != base.at(px, py);
  };
  for (int row = 5; row + 5 < platform::surfaceHeight; ++row)
    for (int column = 5; column + 5 < platform::surfaceWidth; ++column) {
      bool plus = true;
      for (int d = -5; d <= 5 && plus; ++d) plus = changed(column + d, row) && changed(column, row + d);
      if (plus) {
        x = column;
        y = row;
        return;
      }
    }
}

} // namespace testsupport
