// One frame of a chart: the surface cleared and redrawn with 650 star images, and the
// frame handed to each presenter. In a window through SDL's off-screen driver (the
// software renderer's work without a display), and in the terminal as the bytes written
// for sixels and for Unicode symbols at a usual terminal size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "charts/chart_graphics.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/terminal_pictures.hpp"
#include "platform/window_presenter.hpp"

namespace {

using namespace platform;

void setUpImages() {
  static const bool ready = [] {
    charts::setUpChartLayout();
    charts::buildChartImages();
    return true;
  }();
  (void)ready;
}

// 650 stars of every size spread over the chart the same way each time.
void redrawStars() {
  clearDevice();
  unsigned seed = 7;
  for (int i = 0; i < 650; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = 10 + static_cast<int>((seed >> 8) % 620), y = 20 + static_cast<int>((seed >> 20) % 400);
    putImage(x, y, charts::images.starDisc[i % 5], PutMode::orPut);
  }
}

void BM_RedrawSurfaceWith650Stars(benchmark::State& state) {
  setUpImages();
  for (auto _ : state) {
    redrawStars();
    benchmark::DoNotOptimize(graphSurface().pixels[100][100]);
  }
}
BENCHMARK(BM_RedrawSurfaceWith650Stars)->Unit(benchmark::kMillisecond);

void BM_RedrawAndPresentInWindow(benchmark::State& state) {
  setUpImages();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string reason;
  if (!windowSystemReady(reason) || !openChartWindow(reason)) {
    state.SkipWithError(("no off-screen window: " + reason).c_str());
    return;
  }
  for (auto _ : state) {
    redrawStars();
    drawSurfaceInWindow(graphSurface());
  }
  closeChartWindow();
  shutDownWindowSystem();
}
BENCHMARK(BM_RedrawAndPresentInWindow)->Unit(benchmark::kMillisecond);

void presentInTerminal(benchmark::State& state, TerminalPixelKind kind, int columns, int rows) {
  setUpImages();
  TerminalAnswer terminal;
  terminal.answered = true;
  terminal.pixels = kind;
  terminal.cellWidth = 8;
  terminal.cellHeight = 16;
  std::size_t bytes = 0;
  for (auto _ : state) {
    redrawStars();
    const std::string text = terminalPictureText(graphSurface(), terminal, columns, rows);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_RedrawAndPresentAsSixels(benchmark::State& state) { presentInTerminal(state, TerminalPixelKind::sixels, 80, 32); }
BENCHMARK(BM_RedrawAndPresentAsSixels)->Unit(benchmark::kMillisecond);

void BM_RedrawAndPresentAsSymbols(benchmark::State& state) {
  presentInTerminal(state, TerminalPixelKind::none, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

BENCHMARK(BM_RedrawAndPresentAsSymbols)->Args({80, 25})->Args({160, 50})->Unit(benchmark::kMillisecond);

} // namespace
