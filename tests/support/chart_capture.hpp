// Charts under test: graphics started with the committed fonts, the chart surface kept
// each time the program waits for a key in graphics mode, keys from a script.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics_surface.hpp"
#include "support/scripted_console.hpp"

namespace testsupport {

struct SurfaceSnapshot {
  std::vector<uint8_t> pixels; // 640 x 480, row by row
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * platform::surfaceWidth + x]; }
};

void startSurfaceCapture();
void stopSurfaceCapture();
const std::vector<SurfaceSnapshot>& capturedSurfaces();
SurfaceSnapshot surfaceNow();

// Starts the charts' graphics as the program does, with a capturing presenter.
class ChartTest : public ScriptedConsole {
protected:
  void SetUp() override;
  void TearDown() override;
};

// The centre of the cross-hair, drawn with XOR over the chart `base` shows without it,
// or (-1, -1) when the picture does not show one: where a row and a column of 11
// changed pixels cross.
void crossHairCentre(const SurfaceSnapshot& shot, const SurfaceSnapshot& base, int& x, int& y);

} // namespace testsupport
