// The plotting sheet's redraw: grid, scale bar, ellipses, marks and every sight's azimuth
// and position line with its label, beside the plain clearing of the chart area it starts
// with, in the same run. Three sights as a twilight fix has, and the thirty a fix holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "charts/chart_graphics.hpp"
#include "charts/plotting_sheet.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"

namespace {

using namespace charts;

const std::string dataDir = std::string(KORVANIX_SOURCE_DIR) + "/data/";

void startSurface() {
  platform::setFontDirectory(dataDir);
  setUpChartLayout();
  platform::graphDefaults();
}

SheetFrame sheetWith(int lines) {
  SheetFrame f;
  f.centreLatitude = f.fixLatitude = 36.2546;
  f.centreLongitude = f.fixLongitude = -14.5031;
  f.drLatitude = 36.2833;
  f.drLongitude = -14.4667;
  f.scaleIndex = 1;
  f.width = chartWidth;
  f.height = chartHeight;
  f.fixShown = true;
  std::snprintf(f.fixLabel, sizeof f.fixLabel, "Fix 19:40");
  f.ellipse = fix::ErrorEllipse{true, 0.9, 0.6, 40};
  for (int k = 0; k < lines; ++k) {
    SheetLine& l = f.lines[f.lineCount++];
    l.azimuth = 12.0 * k + 35;
    l.intercept = (k % 5) * 0.7 - 1.4;
    l.included = k % 7 != 3;
    std::snprintf(l.label, sizeof l.label, "Star %d 19:%02d", k + 1, 10 + k);
  }
  return f;
}

void BM_ClearChartArea(benchmark::State& state) {
  startSurface();
  for (auto _ : state) {
    selectArea(chartArea);
    platform::clearViewPort();
    benchmark::DoNotOptimize(platform::graphSurface().pixels[100][100]);
  }
}
BENCHMARK(BM_ClearChartArea)->Unit(benchmark::kMicrosecond);

void BM_PlottingSheetRedraw(benchmark::State& state) {
  startSurface();
  const SheetFrame f = sheetWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    drawPlottingSheet(f);
    benchmark::DoNotOptimize(platform::graphSurface().pixels[100][100]);
  }
}
BENCHMARK(BM_PlottingSheetRedraw)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
